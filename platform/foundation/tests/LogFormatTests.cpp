/*
 * Feeds format strings and typed arguments to LogFormat::format and compares the resulting text.
 * The table tests go through expectCases, which passes no privacy mode; the privacy and clamping
 * tests call format directly. The C++ type an argument is built from matters as much as the
 * conversion letter, so casts and literal suffixes in the tables are part of the cases. Bad
 * formats and arguments are expected to show up as text in the result, not as an exception.
 */
#include "foundation/LogFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// An object with a description chosen by the test, so the text printed for %@ can be compared
// exactly.
class Described : public Object {
public:
    explicit Described(std::string text) : _text(std::move(text)) {}
    std::string description() const override { return _text; }

private:
    std::string _text;
};

// The values are explicit so that Landscape prints as 3, its underlying value, which differs from
// its position in the list.
enum class Orientation { Portrait = 1, Landscape = 3 };

struct Case {
    std::string_view format;
    std::vector<LogArgument> arguments;
    std::string expected;
};

void expectCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(LogFormat::format(c.format, c.arguments), c.expected) << "format: " << c.format;
    }
}

} // namespace

// The same -1 prints differently by argument type: an int wraps at 32 bits to 4294967295 or
// ffffffff, a signed char gives ff, and a long gives sixteen f digits, which needs a platform with
// a 64-bit long.
TEST(LogFormatTests, IntegersFollowPrintfWithTheArgumentsOwnWidthAndSign) {
    expectCases({
        {"%d", {42}, "42"},
        {"%i", {-7}, "-7"},
        {"%u", {7u}, "7"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "ff"},
        {"%X", {255}, "FF"},
        {"%#x", {255}, "0xff"},
        {"%o", {8}, "10"},
        {"%x", {-1}, "ffffffff"},
        {"%lx", {-1L}, "ffffffffffffffff"},
        {"%hhx", {static_cast<signed char>(-1)}, "ff"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%05d", {42}, "00042"},
        {"%+d % d", {5, 5}, "+5  5"},
        {"%.3d", {7}, "007"},
        {"%ld %lu", {123L, 456UL}, "123 456"},
        {"%lld", {LLONG_MIN}, "-9223372036854775808"},
        {"%llu", {UINT64_MAX}, "18446744073709551615"},
        // An unsigned value prints as itself even for %d.
        {"%d", {UINT64_MAX}, "18446744073709551615"},
        {"%d %d", {true, false}, "1 0"},
        {"%d", {Orientation::Landscape}, "3"},
    });
}

// %c takes a code point and writes UTF-8, so 0xE9 becomes the two bytes C3 A9. A char holding 0xE9
// must give the same, even where char is signed and the value is negative. 0x110000 lies just past
// the last code point, U+10FFFF, and becomes the replacement character U+FFFD.
TEST(LogFormatTests, RealsCharactersPointersAndPercent) {
    expectCases({
        {"%f", {1.5}, "1.500000"},
        {"%.2f", {3.14159}, "3.14"},
        {"%g", {0.0001}, "0.0001"},
        {"%8.3f|", {2.5f}, "   2.500|"},
        {"%e", {1234.5}, "1.234500e+03"},
        {"%c", {'A'}, "A"},
        {"%c", {0xE9}, "\xC3\xA9"},
        {"%c", {static_cast<char>(0xE9)}, "\xC3\xA9"},
        {"%c", {0x110000}, "\xEF\xBF\xBD"},
        {"%3c|", {'x'}, "  x|"},
        {"%p", {nullptr}, "0x0"},
        {"%p", {reinterpret_cast<void*>(0x1234)}, "0x1234"},
        {"100%%", {}, "100%"},
        {"%%d", {5}, "%d"},
    });
}

TEST(LogFormatTests, StringsAndObjectsByDescription) {
    auto icon = std::make_shared<Described>("<Icon com.orvane.mobilephone>");
    std::shared_ptr<Described> absent;
    // A null with the type of a C string, which is a different argument from the bare nullptr used
    // for %@ below.
    const char* noText = nullptr;
    // A "*" takes its number from the arguments before the value itself. Width -3 means
    // left-aligned in 3 columns, and precision -1 means no limit. The array case computes its
    // expected text with description(), so it doesn't depend on how arrays are laid out.
    expectCases({
        {"Prox state changed: %@", {"TRUE"}, "Prox state changed: TRUE"},
        {"%@", {std::string("text")}, "text"},
        {"%@", {std::string_view("view")}, "view"},
        {"%@", {icon}, "<Icon com.orvane.mobilephone>"},
        {"%@", {absent}, "(null)"},
        {"%@", {nullptr}, "(null)"},
        {"%@", {Value("plain")}, "plain"},
        {"%@",
         {Value(Value::Array{Value(1), Value("a")})},
         Value(Value::Array{Value(1), Value("a")}).description()},
        {"%@", {Value()}, "(null)"},
        {"%s", {"abc"}, "abc"},
        {"%s", {noText}, "(null)"},
        // Widths and precisions of strings count characters.
        {"%.2s", {"h\xC3\xA9llo"}, "h\xC3\xA9"},
        {"%3s|", {"\xC3\xA9"}, "  \xC3\xA9|"},
        {"%-4@|", {"ab"}, "ab  |"},
        {"%*s|", {3, "a"}, "  a|"},
        {"%*s|", {-3, "a"}, "a  |"},
        {"%.*s", {1, "abc"}, "a"},
        {"%.*s", {-1, "abc"}, "abc"},
    });
}

TEST(LogFormatTests, PrivacyMarksRedactOnlyWhenAsked) {
    std::vector<LogArgument> arguments{"secret", 42};
    // Without a privacy mode the marks are read but hide nothing.
    EXPECT_EQ(LogFormat::format("%{private}@ %{private}d", arguments), "secret 42");
    EXPECT_EQ(LogFormat::format("%{private}@ %{private}d", arguments, LogFormat::Privacy::Redact),
              "<private> <private>");
    EXPECT_EQ(LogFormat::format("%{public}@ %{public}d", arguments, LogFormat::Privacy::Redact), "secret 42");
    // Unmarked conversions are public.
    EXPECT_EQ(LogFormat::format("%@ %d", arguments, LogFormat::Privacy::Redact), "secret 42");
    // The privacy word is still found beside other options in the braces, and with spaces around
    // it in the next check.
    EXPECT_EQ(LogFormat::format("%{public, name=user}s", {"x"}, LogFormat::Privacy::Redact), "x");
    EXPECT_EQ(LogFormat::format("%{ private }s", {"x"}, LogFormat::Privacy::Redact), "<private>");
    // A redacted conversion still takes its argument.
    EXPECT_EQ(LogFormat::format("%{private}s %s", {"a", "b"}, LogFormat::Privacy::Redact), "<private> b");
}

TEST(LogFormatTests, BadInputRendersPlaceholdersInsteadOfFailing) {
    // In the "*" case the width takes "x", the first %d takes 5 and the second prints 6. If the
    // failed conversion left 5 unread, the second would print 5.
    expectCases({
        {"%d", {"abc"}, "<mismatch: %d given string>"},
        {"%s", {5}, "<mismatch: %s given integer>"},
        {"%@", {5}, "<mismatch: %@ given integer>"},
        {"%{public}@", {2.5}, "<mismatch: %{public}@ given real>"},
        {"%f", {5}, "<mismatch: %f given integer>"},
        {"%p", {"x"}, "<mismatch: %p given string>"},
        {"%d %d", {1}, "1 <missing>"},
        {"%@", {}, "<missing>"},
        // A bad "*" argument spoils its conversion only; the arguments after it stay in step.
        {"%*d|%d", {"x", 5, 6}, "<mismatch: %*d given string>|6"},
        {"%*d", {}, "<missing>"},
        // Unknown conversions are copied as written; extra arguments are ignored.
        {"%q|%5k|", {1}, "%q|%5k|"},
        {"abc %", {}, "abc %"},
        {"%{private", {"x"}, "%{private"},
        {"%5", {1}, "%5"},
        {"plain", {1, 2}, "plain"},
    });
}

TEST(LogFormatTests, HugeWidthsAreClamped) {
    // The width is too large for a 32-bit int, so reading its digits must not overflow before the
    // limit is applied.
    EXPECT_EQ(LogFormat::format("%999999999999d", {1}).size(),
              static_cast<std::size_t>(LogFormat::kMaximumWidth));
    EXPECT_EQ(LogFormat::format("%*s", {INT_MAX, "a"}).size(),
              static_cast<std::size_t>(LogFormat::kMaximumWidth));
    // Precision has the same limit as width. The two extra characters are the "1." in front of the
    // clamped run of decimals.
    EXPECT_EQ(LogFormat::format("%.999999999f", {1.0}).size(),
              static_cast<std::size_t>(LogFormat::kMaximumWidth) + 2);
}
