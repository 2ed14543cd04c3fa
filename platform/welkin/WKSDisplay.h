#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The kinds of display the scene host knows.
enum class WKSDisplayType : std::int64_t {
    Main = 0,
    External = 1,     // an external screen for the front application
    ProcessOwned = 2, // a display that one process owns
    Car = 3,
    MediaOutput = 4, // the media-player-out accessory's display
    Music = 5,       // the music display
    Other = 6,
};

// Whether `type` is one of the display types above.
bool WKSDisplayTypeIsValid(std::int64_t type);

// One display of the device, as the display manager lists it. Displays are
// values: two with the same identifier are equal.
class WKSDisplay final : public Object {
public:
    // `type` must be valid; `processIdentifier` names the process that owns
    // a display of that kind (0: none).
    WKSDisplay(WKSDisplayType type, std::string identifier, const Rect& referenceBounds,
               std::int32_t processIdentifier = 0);

    // "Main", "External", "ProcessOwned", "Car", "MediaOutput", "Music", "Other"; `type` must be valid.
    static std::string nameForDisplayType(WKSDisplayType type);

    WKSDisplayType type() const { return _type; }
    const std::string& identifier() const { return _identifier; }
    // The display's bounds in points, portrait, at the origin.
    const Rect& referenceBounds() const { return _referenceBounds; }
    std::int32_t processIdentifier() const { return _processIdentifier; }
    bool isMainDisplay() const { return _type == WKSDisplayType::Main; }
    bool isCarDisplay() const { return _type == WKSDisplayType::Car; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    WKSDisplayType _type;
    std::string _identifier;
    Rect _referenceBounds;
    std::int32_t _processIdentifier;
};
