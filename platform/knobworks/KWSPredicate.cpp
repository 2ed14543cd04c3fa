/*
 * Turns a short comparison text, or a ready callable, into a condition that can be tested against
 * settings objects. A reader walks the text once from left to right, taking a key path, an
 * operator and a constant, and raises an inconsistency on the first thing that does not fit. The
 * result is captured in a closure that looks up the key path at each evaluation and compares what
 * it finds with the constant. Parsing therefore happens once, at creation, while the outcome
 * follows the current values.
 */
#include "knobworks/KWSPredicate.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSValueFunctions.h"
#include "toolkit/TKSettings.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Operator {
    std::string_view text;
    Comparison comparison;
};

// Longest first, so that "<=" is not read as "<".
constexpr std::array<Operator, 8> kOperators{{
    {"==", Comparison::Equal},
    {"!=", Comparison::NotEqual},
    {"<>", Comparison::NotEqual},
    {"<=", Comparison::LessOrEqual},
    {">=", Comparison::GreaterOrEqual},
    {"=", Comparison::Equal},
    {"<", Comparison::Less},
    {">", Comparison::Greater},
}};

// The order is free here, unlike that of the operators, because readArgument matches whole
// specifiers only.
constexpr std::array<std::string_view, 11> kNumberSpecifiers{"%d",   "%i", "%ld", "%lld", "%u", "%lu",
                                                             "%llu", "%f", "%g",  "%lf",  "%lg"};

std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        // The cast matters: toupper is undefined for a negative char, which a non-ASCII byte can
        // be.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// Decides only where a written key path ends. Misplaced dots and a leading digit pass here and are
// refused in readKeyPath.
bool isKeyPathCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Values without an order make all four ordering operators false, so a false "<" does not imply a
// true ">=". Inequality, by contrast, is the exact negation of equality.
bool compare(const Value& lhs, Comparison comparison, const Value& rhs) {
    if (comparison == Comparison::Equal) {
        return KWSValuesAreEqual(lhs, rhs);
    }
    if (comparison == Comparison::NotEqual) {
        return !KWSValuesAreEqual(lhs, rhs);
    }
    std::optional<int> order = KWSCompareValues(lhs, rhs);
    if (!order) {
        return false;
    }
    switch (comparison) {
    case Comparison::Less:
        return *order < 0;
    case Comparison::LessOrEqual:
        return *order <= 0;
    case Comparison::Greater:
        return *order > 0;
    // Only GreaterOrEqual gets here, as Equal and NotEqual have returned above.
    default:
        return *order >= 0;
    }
}

std::string constantText(const Value& value) {
    if (value.isNull()) {
        return "nil";
    }
    if (value.isString()) {
        return fmt::format("\"{}\"", value.stringValue());
    }
    return KWSTextForValue(value);
}

// Reads "<key path> <operator> <constant>" with its arguments.
class FormatReader {
public:
    // The format is kept by reference and must outlive the reader; predicateWithFormat uses the
    // reader within a single expression.
    FormatReader(const std::string& format, std::vector<Value> arguments)
        : _format(format), _arguments(std::move(arguments)) {}

    struct Comparing {
        std::string keyPath;
        Comparison comparison;
        std::string operatorText;
        Value constant;
    };

    // The three reads must run in this order, since they share the text position and the argument
    // index. For "%K == %d" the first argument becomes the key path and the second the constant.
    Comparing read() {
        Comparing result;
        result.keyPath = readKeyPath();
        const Operator& op = readOperator();
        result.comparison = op.comparison;
        result.operatorText = std::string(op.text);
        result.constant = readConstant();
        skipSpaces();
        // Text and arguments must both be used up: "a == 1 b" fails on the text, and "a == 1" with
        // one argument fails on the arguments.
        if (_position != _format.size() || _nextArgument != _arguments.size()) {
            fail(_position != _format.size() ? "unexpected text at the end"
                                             : "more arguments than the format uses");
        }
        return result;
    }

private:
    // Being noreturn lets the reading methods end in a failure without a dummy return value.
    [[noreturn]] void fail(std::string_view why) const {
        RaiseInternalInconsistency(fmt::format("Unable to parse the format string \"{}\": {}", _format, why));
    }

    void skipSpaces() {
        while (_position < _format.size() && std::isspace(static_cast<unsigned char>(_format[_position]))) {
            ++_position;
        }
    }

    // Moves the position only on a match, so a caller can try one alternative after another.
    bool consume(std::string_view text) {
        if (std::string_view(_format).substr(_position).starts_with(text)) {
            _position += text.size();
            return true;
        }
        return false;
    }

    const Value& nextArgument() {
        if (_nextArgument == _arguments.size()) {
            fail("fewer arguments than the format uses");
        }
        return _arguments[_nextArgument++];
    }

    std::string readKeyPath() {
        skipSpaces();
        if (consume("%K")) {
            const Value& key = nextArgument();
            // A key path given as an argument needs only to be a non-empty string; the checks on
            // dots and digits below apply to written ones.
            if (!key.isString() || key.stringValue().empty()) {
                fail("the argument of %K is not a key path");
            }
            return key.stringValue();
        }
        std::size_t start = _position;
        while (_position < _format.size() && isKeyPathCharacter(_format[_position])) {
            ++_position;
        }
        std::string keyPath = _format.substr(start, _position - start);
        // Refuses an empty path, "3a", ".a", "a." and "a..b". The emptiness test comes first
        // because front() and back() need a character.
        if (keyPath.empty() || std::isdigit(static_cast<unsigned char>(keyPath.front())) ||
            keyPath.front() == '.' || keyPath.back() == '.' || keyPath.find("..") != std::string::npos) {
            fail("expected a key path");
        }
        return keyPath;
    }

    // No space is needed around the operator: in "a<=5" the key path stops at "<", the table
    // yields "<=", and "5" is left for the constant.
    const Operator& readOperator() {
        skipSpaces();
        for (const Operator& op : kOperators) {
            if (consume(op.text)) {
                return op;
            }
        }
        fail("expected a comparison operator");
    }

    Value readConstant() {
        skipSpaces();
        if (_position < _format.size() && _format[_position] == '%') {
            return readArgument();
        }
        if (_position < _format.size() && (_format[_position] == '"' || _format[_position] == '\'')) {
            return readQuotedString();
        }
        // An unquoted constant runs to the next space, so "5)" is taken as one word and then
        // refused as a number.
        std::size_t start = _position;
        while (_position < _format.size() && !std::isspace(static_cast<unsigned char>(_format[_position]))) {
            ++_position;
        }
        std::string word = _format.substr(start, _position - start);
        std::string upper = upperCased(word);
        if (upper == "YES" || upper == "TRUE") {
            return Value(true);
        }
        if (upper == "NO" || upper == "FALSE") {
            return Value(false);
        }
        if (upper == "NIL" || upper == "NULL") {
            return Value();
        }
        return readNumber(word);
    }

    Value readArgument() {
        if (consume("%@")) {
            return nextArgument();
        }
        for (std::string_view specifier : kNumberSpecifiers) {
            // "%d" must not take the "%l" of "%ld": only whole specifiers count.
            std::string_view rest = std::string_view(_format).substr(_position);
            // A letter right after the specifier rules it out, so "%dx" is unknown. In "%d5" the
            // specifier matches and the "5" is reported as trailing text.
            bool whole = rest.starts_with(specifier) &&
                         (rest.size() == specifier.size() ||
                          !std::isalpha(static_cast<unsigned char>(rest[specifier.size()])));
            if (whole) {
                _position += specifier.size();
                const Value& argument = nextArgument();
                if (!(argument.isNumber() || argument.isBoolean())) {
                    fail(fmt::format("the argument of {} is not a number", specifier));
                }
                // The specifier checks the kind of argument but converts nothing: 1.5 passed for
                // %d stays 1.5.
                return argument;
            }
        }
        fail("unknown argument specifier");
    }

    // There are no escapes: the string ends at the next quote of the kind that opened it. The
    // other kind may appear inside, as in "it's" within double quotes.
    Value readQuotedString() {
        char quote = _format[_position++];
        std::size_t end = _format.find(quote, _position);
        if (end == std::string::npos) {
            fail("unterminated string");
        }
        std::string text = _format.substr(_position, end - _position);
        _position = end + 1;
        return Value(text);
    }

    Value readNumber(const std::string& word) {
        // Without this check "a ==" would compare with 0, because strtoll leaves an empty word
        // fully consumed.
        if (word.empty()) {
            fail("expected a constant");
        }
        const char* begin = word.c_str();
        char* end = nullptr;
        errno = 0;
        // Whole numbers are tried as integers first, so "5" stays an integer while "5.0" and "1e3"
        // become reals. An integer too large for long long sets errno and falls through to be read
        // as a real, with the rounding that brings.
        if (word.find_first_of(".eE") == std::string::npos) {
            long long integer = std::strtoll(begin, &end, 10);
            if (errno == 0 && *end == '\0') {
                return Value(integer);
            }
        }
        errno = 0;
        double real = std::strtod(begin, &end);
        // strtod accepts "inf" and "nan", hence the finiteness test; "1e999" is refused through
        // errno.
        if (errno != 0 || *end != '\0' || !std::isfinite(real)) {
            fail(fmt::format("\"{}\" is not a constant", word));
        }
        return Value(real);
    }

    const std::string& _format;
    std::vector<Value> _arguments;
    std::size_t _position = 0;
    std::size_t _nextArgument = 0;
};

} // namespace

KWSPredicate::KWSPredicate(Block block, std::string predicateFormat)
    : _block(std::move(block)), _predicateFormat(std::move(predicateFormat)) {
    KS_PARAMETER_ASSERT(_block != nullptr);
}

std::shared_ptr<const KWSPredicate> KWSPredicate::predicateWithFormat(const std::string& format,
                                                                      std::vector<Value> arguments) {
    FormatReader::Comparing comparing = FormatReader(format, std::move(arguments)).read();
    // The text must be built before the closure below takes the comparison by move. It keeps the
    // operator as written: "%K = %@" with "name" and "Bo" gives name = "Bo", quotes included.
    std::string text =
        fmt::format("{} {} {}", comparing.keyPath, comparing.operatorText, constantText(comparing.constant));
    return std::make_shared<const KWSPredicate>(
        [comparing = std::move(comparing)](const TKSettings& settings) {
            return compare(settings.valueForKeyPath(comparing.keyPath), comparing.comparison,
                           comparing.constant);
        },
        std::move(text));
}

// An empty block is caught by the constructor's assertion, not at the first evaluation.
std::shared_ptr<const KWSPredicate> KWSPredicate::predicateWithBlock(Block block) {
    return std::make_shared<const KWSPredicate>(std::move(block), "BLOCKPREDICATE");
}

bool KWSPredicate::evaluateWithObject(const TKSettings& settings) const {
    return _block(settings);
}
