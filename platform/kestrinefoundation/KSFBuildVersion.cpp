/*
 * Parses build versions such as 12A365b into a major number, a capital train letter, a number and
 * an optional lowercase suffix, and orders them by those parts in turn. Equality and hashing use
 * the same parsed parts, while the description keeps the original text.
 */
#include "kestrinefoundation/KSFBuildVersion.h"

#include "foundation/InternalInconsistencyException.h"

#include <charconv>
#include <compare>
#include <functional>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int sign(std::strong_ordering order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The digits at the front of `text`, consumed; false when there are none or too many for an int.
bool takeNumber(std::string_view& text, int& number) {
    // The digit check also refuses a minus sign, which from_chars would accept for an int.
    if (text.empty() || !isDigit(text.front())) {
        return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace

std::shared_ptr<const KSFBuildVersion> KSFBuildVersion::withString(std::string_view string) {
    std::string_view rest = string;
    int major = 0;
    int number = 0;
    // Reads 12 from 12A365b and leaves A365b; a string that ends after the digits is refused
    // before its front is read.
    if (!takeNumber(rest, major) || rest.empty() || rest.front() < 'A' || rest.front() > 'Z') {
        return nullptr;
    }
    const char train = rest.front();
    rest.remove_prefix(1);
    if (!takeNumber(rest, number)) {
        return nullptr;
    }
    // Whatever follows the number must be lowercase letters; an empty rest is fine and gives an
    // empty suffix.
    for (char c : rest) {
        if (c < 'a' || c > 'z') {
            return nullptr;
        }
    }
    return std::make_shared<const KSFBuildVersion>(std::string(string), major, train, number,
                                                   std::string(rest));
}

KSFBuildVersion::KSFBuildVersion(std::string string, int major, char train, int number, std::string suffix)
    : _string(std::move(string)), _major(major), _train(train), _number(number), _suffix(std::move(suffix)) {}

int KSFBuildVersion::compareBuildVersionWithPrecision(const KSFBuildVersion& other, int precision) const {
    // Precision 1 stops at the major number and 2 before the suffix; other values compare
    // everything. So 12A365b against 12A365 gives 0 at precision 2 and 1 at precision 0.
    if (auto order = _major <=> other._major; order != 0 || precision == 1) {
        return sign(order);
    }
    if (auto order = std::tie(_train, _number) <=> std::tie(other._train, other._number);
        order != 0 || precision == 2) {
        return sign(order);
    }
    return sign(_suffix <=> other._suffix);
}

int KSFBuildVersion::compareBuildVersionStringWithPrecision(std::string_view string, int precision) const {
    std::shared_ptr<const KSFBuildVersion> other = withString(string);
    // A string that does not parse is a caller's error here, not an unequal version.
    KS_PARAMETER_ASSERT(other != nullptr);
    return compareBuildVersionWithPrecision(*other, precision);
}

std::string KSFBuildVersion::description() const {
    return _string;
}

bool KSFBuildVersion::isEqual(const Object& other) const {
    const auto* build = dynamic_cast<const KSFBuildVersion*>(&other);
    // Compares the parsed parts, so 12A007 equals 12A7.
    return build && compareBuildVersionWithPrecision(*build, 0) == 0;
}

std::size_t KSFBuildVersion::hash() const {
    // Built from the parsed numbers, not the original text, so that equal versions such as 12A007
    // and 12A7 share a hash.
    return std::hash<std::string>()(std::to_string(_major) + _train + std::to_string(_number) + _suffix);
}
