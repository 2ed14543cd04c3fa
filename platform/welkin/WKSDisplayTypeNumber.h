#pragma once

#include "welkin/WKSDisplay.h"

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <string>

// A display type as an object: the object of the display-layout
// notifications of that display. Notification filters match their object by
// identity, so there is one number per display type, made on first use and
// kept for the life of the process; observe with forDisplayType(type).
class WKSDisplayTypeNumber final : public Object {
public:
    // The number of `type`; nullptr for a type that is not valid.
    static std::shared_ptr<WKSDisplayTypeNumber> forDisplayType(WKSDisplayType type);

    explicit WKSDisplayTypeNumber(WKSDisplayType type) : _type(type) {}

    WKSDisplayType displayType() const { return _type; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // The type's integer, "0" for the main display.
    std::string description() const override;

private:
    WKSDisplayType _type;
};
