/*
 * Expands a format string into text by scanning for percent signs, copying what lies between them
 * and rendering each conversion from the next arguments. A conversion is first parsed into its
 * parts, then its "*" values are read into a layout, and only then is the value converted. Numbers
 * go through snprintf with a specification rebuilt from the parsed parts, while strings,
 * characters and addresses are padded here, by characters. Arguments are taken strictly in order,
 * so each step must consume exactly what the format names, even when the result is a placeholder.
 */
#include "foundation/LogFormat.h"

#include "foundation/Strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::string_view kFlags = "-+ 0#";
constexpr std::string_view kIntegerConversions = "diouxX";
constexpr std::string_view kRealConversions = "fFeEgGaA";
// The parser accepts only these characters, so a conversion added to convert() must be listed here
// too or it is copied as literal text.
constexpr std::string_view kConversions = "diouxXfFeEgGaAcsp@";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

int clampWidth(long long value) {
    // Clamping in 64 bits before narrowing keeps a huge "*" argument from turning into an
    // unrelated int.
    return static_cast<int>(
        std::clamp<long long>(value, -LogFormat::kMaximumWidth, LogFormat::kMaximumWidth));
}

std::string_view kindName(LogArgument::Kind kind) {
    switch (kind) {
    case LogArgument::Kind::Null:
        return "null";
    case LogArgument::Kind::Integer:
        return "integer";
    case LogArgument::Kind::Real:
        return "real";
    case LogArgument::Kind::String:
        return "string";
    case LogArgument::Kind::Pointer:
        return "pointer";
    case LogArgument::Kind::Object:
        return "object";
    case LogArgument::Kind::Value:
        return "value";
    }
    return "unknown";
}

// The integer's value as unsigned, at the width of its own type (as printf
// reads a negative int for %u or %x).
std::uint64_t unsignedBits(const LogArgument::Integer& integer) {
    // An 8-byte value needs no mask, and shifting by 64 below would be undefined. A 4-byte -1 is
    // stored as 64 one bits; the mask 0xFFFFFFFF leaves ffffffff.
    if (integer.size >= sizeof(std::uint64_t)) {
        return integer.bits;
    }
    return integer.bits & ((std::uint64_t{1} << (8 * integer.size)) - 1);
}

std::size_t characterCount(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: a two-byte letter counts once.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `count` characters of UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut falls where character number count + 1 starts, so no multi-byte character is
        // split. For "abc" and a count of 2, seen reaches 2 at index 2 and "ab" is returned.
        // Continuation bytes stop at the first test and leave seen alone.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

std::string utf8(std::uint64_t codePoint) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form. Zero is replaced as well,
    // which keeps a NUL byte out of the message.
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return std::string(kReplacementCharacter);
    }
    std::string out;
    StringAppendCodePoint(out, static_cast<char32_t>(codePoint));
    return out;
}

std::string address(const void* pointer) {
    // Room for the 16 hex digits of a 64-bit address. to_chars writes neither a prefix nor a
    // terminator, hence the explicit end and the "0x"; a null pointer gives "0x0".
    char digits[2 + 16];
    auto value = reinterpret_cast<std::uintptr_t>(pointer);
    auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    return "0x" + std::string(digits, end);
}

// Formats twice: the first call only measures, the second fills a string of that size, its
// terminator landing on the string's own. T must be the exact type the specification names, since
// snprintf cannot check it.
template <class T> std::string printed(const std::string& printfFormat, T value) {
    int size = std::snprintf(nullptr, 0, printfFormat.c_str(), value);
    if (size < 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, printfFormat.c_str(), value);
    return out;
}

// One conversion as written.
struct Conversion {
    // A view into the format string, used for literal copies and mismatch messages.
    std::string_view text; // from the percent sign to the conversion character
    std::string flags;     // the flags other than '-', each once
    bool leftAlign = false;
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
    int width = 0;
    // Absent is not the same as zero: "%f" prints six decimals, "%.0f" none.
    std::optional<int> precision;
    bool isPrivate = false;
    // Stays 0 when the parser meets no known conversion character.
    char conversion = 0;
};

// The width and precision in force once "*" arguments are read.
struct Layout {
    int width = 0;
    bool leftAlign = false;
    std::optional<int> precision;
};

class Formatter {
public:
    Formatter(std::string_view format, std::span<const LogArgument> arguments, LogFormat::Privacy privacy)
        : _format(format), _arguments(arguments), _privacy(privacy) {}

    std::string run() {
        std::size_t position = 0;
        while (position < _format.size()) {
            std::size_t percent = _format.find('%', position);
            // With no percent sign left, the count is huge and substr stops at the end, so this
            // also copies the tail.
            _out.append(_format.substr(position, percent - position));
            if (percent == std::string_view::npos) {
                break;
            }
            // Only an immediate second percent sign is an escape. "%5%" goes to the parser, which
            // does not know it, and is copied as written.
            if (percent + 1 < _format.size() && _format[percent + 1] == '%') {
                _out += '%';
                position = percent + 2;
                continue;
            }
            Conversion conversion;
            position = parse(percent, conversion);
            if (conversion.conversion == 0) {
                // No argument is consumed here, not even for a "*", so the next known conversion
                // still gets the argument in turn.
                _out.append(conversion.text);
            } else {
                render(conversion);
            }
        }
        return std::move(_out);
    }

private:
    // Reads the conversion starting at `start` (a percent sign) and answers the
    // position after it. An unknown one has no conversion character.
    std::size_t parse(std::size_t start, Conversion& conversion) const {
        std::size_t i = start + 1;
        const std::size_t n = _format.size();
        if (i < n && _format[i] == '{') {
            std::size_t close = _format.find('}', i);
            // An unclosed brace makes the whole remainder literal text, including any later
            // percent signs.
            if (close == std::string_view::npos) {
                conversion.text = _format.substr(start);
                return n;
            }
            conversion.isPrivate = isMarkedPrivate(_format.substr(i + 1, close - i - 1));
            i = close + 1;
        }
        for (; i < n && isOneOf(_format[i], kFlags); ++i) {
            if (_format[i] == '-') {
                conversion.leftAlign = true;
            } else if (!isOneOf(_format[i], conversion.flags)) {
                // Dropping repeats bounds the length of the specification rebuilt later.
                conversion.flags += _format[i];
            }
        }
        if (i < n && _format[i] == '*') {
            conversion.widthFromArgument = true;
            ++i;
        } else {
            conversion.width = readNumber(i);
        }
        if (i < n && _format[i] == '.') {
            ++i;
            if (i < n && _format[i] == '*') {
                conversion.precisionFromArgument = true;
                ++i;
            } else {
                // A dot without digits reads as precision 0, as in printf.
                conversion.precision = readNumber(i);
            }
        }
        std::string_view rest = _format.substr(i);
        // The two-letter modifiers are tested first; otherwise the second letter of "hh" would be
        // taken for the conversion. The modifier is skipped, not stored, because the argument
        // knows its own width.
        if (rest.starts_with("hh") || rest.starts_with("ll")) {
            i += 2;
        } else if (!rest.empty() && isOneOf(rest.front(), "hlqLjzt")) {
            ++i;
        }
        if (i < n && isOneOf(_format[i], kConversions)) {
            conversion.conversion = _format[i];
        }
        // Steps past the conversion character, or past the unknown one so that it is copied too.
        // The limit covers a format ending early, such as a lone "%".
        i = std::min(i + 1, n);
        conversion.text = _format.substr(start, i - start);
        return i;
    }

    // "{public}", "{private}", or a list such as "{private, name=x}"; the last mark wins.
    static bool isMarkedPrivate(std::string_view marks) {
        bool isPrivate = false;
        while (!marks.empty()) {
            std::size_t comma = marks.find(',');
            std::string_view mark = marks.substr(0, comma);
            // For a mark that is empty or all spaces the search gives npos; the minimum then
            // removes everything, and in the next step npos + 1 wraps to 0, leaving an empty mark
            // that matches nothing.
            mark.remove_prefix(std::min(mark.find_first_not_of(' '), mark.size()));
            mark = mark.substr(0, mark.find_last_not_of(' ') + 1);
            if (mark == "private") {
                isPrivate = true;
            } else if (mark == "public") {
                isPrivate = false;
            }
            marks = comma == std::string_view::npos ? std::string_view() : marks.substr(comma + 1);
        }
        return isPrivate;
    }

    int readNumber(std::size_t& i) const {
        long long value = 0;
        for (; i < _format.size() && _format[i] >= '0' && _format[i] <= '9'; ++i) {
            // Clamping after each digit keeps the product small, at most 4096 * 10 + 9, so a long
            // run of digits cannot overflow. The digits are still all consumed.
            value = std::min<long long>(value * 10 + (_format[i] - '0'), LogFormat::kMaximumWidth);
        }
        return static_cast<int>(value);
    }

    const LogArgument* nextArgument() { return _next < _arguments.size() ? &_arguments[_next++] : nullptr; }

    static std::string mismatch(const Conversion& conversion, const LogArgument& argument) {
        return "<mismatch: " + std::string(conversion.text) + " given " +
               std::string(kindName(argument.kind())) + ">";
    }

    // Reads a "*" argument; a bad one leaves its placeholder in `problem`.
    std::optional<long long> starArgument(const Conversion& conversion, std::optional<std::string>& problem) {
        const LogArgument* argument = nextArgument();
        if (!argument || argument->kind() != LogArgument::Kind::Integer) {
            // Only the first bad "*" is reported; a second one does not replace it.
            if (!problem) {
                problem =
                    argument ? mismatch(conversion, *argument) : std::string(LogFormat::kMissingArgument);
            }
            return std::nullopt;
        }
        const auto& integer = argument->integer();
        if (integer.isSigned) {
            return static_cast<long long>(integer.bits);
        }
        // Clamped before the cast, because a very large unsigned value would otherwise turn
        // negative and be read as left alignment or as no precision.
        return static_cast<long long>(std::min<std::uint64_t>(integer.bits, LogFormat::kMaximumWidth));
    }

    void render(const Conversion& conversion) {
        // Arguments are read in printf order: width, precision, value. All are consumed before the
        // outcome is chosen, so a bad one does not shift later conversions. "%*d" given "x" and 5
        // prints "<mismatch: %*d given string>" and has used up both.
        Layout layout{conversion.width, conversion.leftAlign, conversion.precision};
        std::optional<std::string> problem;
        if (conversion.widthFromArgument) {
            if (auto width = starArgument(conversion, problem)) {
                // A negative width means left alignment, as in printf.
                layout.leftAlign = layout.leftAlign || *width < 0;
                // The clamp comes before abs, so the most negative 64-bit value is never negated.
                layout.width = std::abs(clampWidth(*width));
            }
        }
        if (conversion.precisionFromArgument) {
            if (auto precision = starArgument(conversion, problem)) {
                // A negative precision counts as none, as in printf.
                layout.precision = *precision < 0 ? std::nullopt : std::optional<int>(clampWidth(*precision));
            }
        }
        const LogArgument* argument = nextArgument();
        // Tested first, so a private conversion shows nothing else, not even the kind of a
        // mismatched argument, and an object's description is not computed.
        if (conversion.isPrivate && _privacy == LogFormat::Privacy::Redact) {
            _out += LogFormat::kRedacted;
        } else if (problem) {
            _out += *problem;
        } else if (!argument) {
            _out += LogFormat::kMissingArgument;
        } else if (auto text = convert(conversion, layout, *argument)) {
            _out += *text;
        } else {
            _out += mismatch(conversion, *argument);
        }
    }

    // The argument rendered by the conversion, or nothing when its kind does not fit.
    static std::optional<std::string> convert(const Conversion& conversion, const Layout& layout,
                                              const LogArgument& argument) {
        using Kind = LogArgument::Kind;
        const char c = conversion.conversion;
        const Kind kind = argument.kind();
        if (c == '@' || c == 's') {
            std::optional<std::string> text = c == '@' ? descriptionText(argument) : stringText(argument);
            if (!text) {
                return std::nullopt;
            }
            return padded(*text, layout);
        }
        if (c == 'c' && kind == Kind::Integer) {
            // The precision is dropped, since padded() would otherwise cut the character away for
            // "%.0c". An int of -1 becomes 0xFFFFFFFF, which is no code point and prints as the
            // replacement character.
            return padded(utf8(unsignedBits(argument.integer())),
                          {layout.width, layout.leftAlign, std::nullopt});
        }
        if (c == 'p' && (kind == Kind::Pointer || kind == Kind::Object || kind == Kind::Null)) {
            const void* pointer = kind == Kind::Pointer  ? argument.pointer()
                                  : kind == Kind::Object ? static_cast<const void*>(argument.object().get())
                                                         : nullptr;
            return padded(address(pointer), {layout.width, layout.leftAlign, std::nullopt});
        }
        if (isOneOf(c, kIntegerConversions) && kind == Kind::Integer) {
            return integerText(conversion, layout, argument.integer());
        }
        // An integer given to "%f" is a mismatch; it is not converted to a real.
        if (isOneOf(c, kRealConversions) && kind == Kind::Real) {
            return printed(printfSpecification(conversion, layout, c, "-+ 0#"), argument.real());
        }
        return std::nullopt;
    }

    static std::optional<std::string> descriptionText(const LogArgument& argument) {
        switch (argument.kind()) {
        case LogArgument::Kind::Null:
            return "(null)";
        case LogArgument::Kind::String:
            return argument.string();
        case LogArgument::Kind::Object:
            return argument.object()->description();
        case LogArgument::Kind::Value:
            // A string value prints as the string itself, like a string object.
            return argument.value().isString() ? argument.value().stringValue()
                                               : argument.value().description();
        // Integers, reals and raw pointers do not fit "%@" and end up as a mismatch.
        default:
            return std::nullopt;
        }
    }

    static std::optional<std::string> stringText(const LogArgument& argument) {
        switch (argument.kind()) {
        case LogArgument::Kind::Null:
            return "(null)";
        case LogArgument::Kind::String:
            return argument.string();
        default:
            return std::nullopt;
        }
    }

    static std::string integerText(const Conversion& conversion, const Layout& layout,
                                   const LogArgument::Integer& integer) {
        const char c = conversion.conversion;
        // The stored bits are sign-extended, so the cast gives back the negative value whatever
        // the original width. "%i" is printed as "%d".
        if ((c == 'd' || c == 'i') && integer.isSigned) {
            return printed(printfSpecification(conversion, layout, 'd', "-+ 0"),
                           static_cast<long long>(integer.bits));
        }
        // An unsigned argument prints its true value even for %d.
        const bool isDecimal = c == 'd' || c == 'i' || c == 'u';
        // The flags '+' and space apply only to signed conversions, and '#' not to decimal ones,
        // so they are filtered out. An unsigned 32-bit 4294967295 prints as such under "%d", not
        // as -1.
        return printed(printfSpecification(conversion, layout, isDecimal ? 'u' : c, isDecimal ? "-0" : "-0#"),
                       static_cast<unsigned long long>(unsignedBits(integer)));
    }

    // A printf conversion rebuilt from what was parsed, with only the flags
    // that printf defines for `printfConversion`, so that it is always valid.
    static std::string printfSpecification(const Conversion& conversion, const Layout& layout,
                                           char printfConversion, std::string_view allowedFlags) {
        // For example "%-08.3hd" becomes "%-08.3lld", and 42 prints as "042" followed by five
        // spaces. Alignment comes from the layout and not the flags, because a negative "*" width
        // can also set it.
        std::string printfFormat = "%";
        if (layout.leftAlign) {
            printfFormat += '-';
        }
        for (char flag : conversion.flags) {
            if (isOneOf(flag, allowedFlags)) {
                printfFormat += flag;
            }
        }
        if (layout.width > 0) {
            printfFormat += std::to_string(layout.width);
        }
        if (layout.precision) {
            printfFormat += "." + std::to_string(*layout.precision);
        }
        if (isOneOf(printfConversion, kIntegerConversions)) {
            // Must match the long long and unsigned long long values that integerText() passes.
            printfFormat += "ll";
        }
        printfFormat += printfConversion;
        return printfFormat;
    }

    // Text cut to the precision and padded with spaces to the width, both in characters.
    static std::string padded(std::string_view text, const Layout& layout) {
        // Cutting comes before padding: "%5.2s" of "abc" becomes "ab" and then three spaces and
        // "ab".
        if (layout.precision) {
            text = firstCharacters(text, static_cast<std::size_t>(*layout.precision));
        }
        // Without a width there is nothing to pad: long descriptions go uncounted.
        if (layout.width == 0) {
            return std::string(text);
        }
        std::size_t count = characterCount(text);
        std::size_t width = static_cast<std::size_t>(layout.width);
        // Also guards the unsigned subtraction below, which would wrap if the text were longer
        // than the width.
        if (count >= width) {
            return std::string(text);
        }
        std::string padding(width - count, ' ');
        return layout.leftAlign ? std::string(text) + padding : padding + std::string(text);
    }

    // The format and the arguments are views, so the caller's storage must outlive the formatter.
    std::string_view _format;
    std::span<const LogArgument> _arguments;
    LogFormat::Privacy _privacy;
    // Index of the next unread argument; it only moves forward and stops at the end.
    std::size_t _next = 0;
    std::string _out;
};

} // namespace

std::string LogFormat::format(std::string_view format, std::span<const LogArgument> arguments,
                              Privacy privacy) {
    // A new Formatter for each call starts at the first argument with empty output; run() moves
    // the output away, so it serves one run only.
    return Formatter(format, arguments, privacy).run();
}
