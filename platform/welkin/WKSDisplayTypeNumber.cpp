/*
 * Keeps one shared number object for each display type and hands out that same object on each
 * request, so that matching by identity works. A number made directly with the constructor is
 * equal to the shared one but is not the same object.
 */
#include "welkin/WKSDisplayTypeNumber.h"

#include <array>
#include <cstdint>
#include <functional>

std::shared_ptr<WKSDisplayTypeNumber> WKSDisplayTypeNumber::forDisplayType(WKSDisplayType type) {
    static const auto numbers = [] {
        // Other has the highest value, 6, so the array has 6 + 1 = 7 slots, one for each type from
        // 0 to 6. A type placed after Other must enlarge it, since the check below goes by the
        // table of names.
        std::array<std::shared_ptr<WKSDisplayTypeNumber>, static_cast<std::size_t>(WKSDisplayType::Other) + 1>
            made;
        for (std::size_t index = 0; index < made.size(); ++index) {
            made[index] = std::make_shared<WKSDisplayTypeNumber>(static_cast<WKSDisplayType>(index));
        }
        return made;
    }();
    if (!WKSDisplayTypeIsValid(static_cast<std::int64_t>(type))) {
        return nullptr;
    }
    return numbers[static_cast<std::size_t>(type)];
}

bool WKSDisplayTypeNumber::isEqual(const Object& other) const {
    const auto* number = dynamic_cast<const WKSDisplayTypeNumber*>(&other);
    return number != nullptr && number->_type == _type;
}

std::size_t WKSDisplayTypeNumber::hash() const {
    return std::hash<std::int64_t>()(static_cast<std::int64_t>(_type));
}

std::string WKSDisplayTypeNumber::description() const {
    return std::to_string(static_cast<std::int64_t>(_type));
}
