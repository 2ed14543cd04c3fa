#pragma once

#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Posted on the in-process notification centre each time a display's layout
// is published; the object is the display's WKSDisplayTypeNumber.
inline constexpr std::string_view WKDisplayLayoutDidUpdateNotification =
    "WKDisplayLayoutDidUpdateNotification";

// What one display shows, as last published: its active elements from back
// to front (ascending level; of equal levels, the one activated first is
// further back), the interface orientation and backlight level its
// transitions gave, and the reasons of the transitions the publication
// closed. An immutable record; WKDisplayLayoutTransition::layoutForDisplayType
// answers the current one.
class WKDisplayLayout final : public Object {
public:
    // `elements` in back-to-front order; `backlightLevel` in percent, empty
    // until a transition of the display gave one.
    WKDisplayLayout(WKSDisplayType displayType, TKInterfaceOrientation interfaceOrientation,
                    std::optional<int> backlightLevel, std::vector<std::string> transitionReasons,
                    std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> elements);

    WKSDisplayType displayType() const { return _displayType; }
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    std::optional<int> backlightLevel() const { return _backlightLevel; }
    // In the order the transitions began, each once.
    const std::vector<std::string>& transitionReasons() const { return _transitionReasons; }
    const std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>& elements() const { return _elements; }

    // Whether the two show the same: display, orientation, backlight level
    // and elements alike; why they came to be (the reasons) aside.
    bool hasSameContentAs(const WKDisplayLayout& other) const;

    // A dictionary for the control channel: "displayType" (the type's name,
    // "Main"), "interfaceOrientation" (1 to 4), "backlightLevel" (when
    // known), "transitionReasons" (array of strings) and "elements" (array of
    // the elements' dictionaries, back to front).
    Value dictionaryRepresentation() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    WKSDisplayType _displayType;
    TKInterfaceOrientation _interfaceOrientation;
    std::optional<int> _backlightLevel;
    std::vector<std::string> _transitionReasons;
    std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> _elements;
};
