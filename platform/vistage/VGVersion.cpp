/*
 * Compares versions from left to right, digit runs as numbers and other characters one by one;
 * when one text runs out first, the shorter comes first.
 */
#include "vistage/VGVersion.h"

#include <cctype>

namespace {

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digit run at `i`, without leading zeros; `i` moves past it.
std::string_view digitRun(std::string_view s, std::size_t& i) {
    // Keeps the last zero of a run: "007" gives "7" and "000" gives "0".
    while (i < s.size() && s[i] == '0' && i + 1 < s.size() && isDigit(s[i + 1])) {
        ++i;
    }
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
    }
    return s.substr(start, i - start);
}

} // namespace

int VGCompareVersions(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            // Without leading zeros the longer run is the larger number, so "10" beats "9" with no
            // conversion that could overflow.
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (x != y) {
                return x < y ? -1 : 1;
            }
            continue;
        }
        if (a[i] != b[j]) {
            return a[i] < b[j] ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // "9.3.1" comes after "9.3", and "9.0" after "9".
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}
