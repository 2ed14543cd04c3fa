#include "telephony/KSEmergencyNumbers.h"

#include <algorithm>
#include <array>
#include <string>

bool KSIsEmergencyNumber(std::string_view number) {
    static constexpr std::array<std::string_view, 8> kNumbers = {"112", "911", "000", "08",
                                                                 "110", "118", "119", "999"};
    std::string digits;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        } else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
            return false;
        }
    }
    return std::find(kNumbers.begin(), kNumbers.end(), digits) != kNumbers.end();
}
