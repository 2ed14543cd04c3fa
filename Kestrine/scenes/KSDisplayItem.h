#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <string_view>

inline constexpr std::string_view KSDisplayItemTypeApp = "App";
inline constexpr std::string_view KSDisplayItemTypeHomeScreen = "Homescreen";
inline constexpr std::string_view KSDisplayItemTypeRemoteAlert = "RemoteAlert";
inline constexpr std::string_view KSDisplayItemTypeSwitcherService = "SwitcherService";
inline constexpr std::string_view KSDisplayItemTypePellisApp = "PellisApp";
inline constexpr std::string_view KSDisplayItemTypeWebApp = "WebApp";
inline constexpr std::string_view KSDisplayItemTypeSideSwitcher = "SideSwitcher";

// One thing a display can show and the switcher can list: a type and the
// identifier within it. Immutable, so a copy is the item itself.
//
// Items compare by their unique string "type-identifier", and only with an
// item of the very same class: a kind that carries more data is never equal
// to a plain item, whichever of the two is asked.
class KSDisplayItem : public Object {
public:
    static std::shared_ptr<KSDisplayItem>
    displayItemWithTypeDisplayIdentifier(std::string_view type, std::string_view displayIdentifier);
    // The home screen: the shell's own bundle identifier.
    static std::shared_ptr<KSDisplayItem> homeScreenDisplayItem();
    static std::shared_ptr<KSDisplayItem> sideSwitcherDisplayItem();

    // An empty type or identifier is a programming error ("Must have type & identifier %@, %@").
    KSDisplayItem(std::string_view type, std::string_view displayIdentifier);

    const std::string& type() const { return _type; }
    const std::string& displayIdentifier() const { return _displayIdentifier; }
    const std::string& uniqueStringRepresentation() const { return _uniqueStringRepresentation; }

    bool isHomeScreenDisplayItem() const;
    bool isSideSwitcherDisplayItem() const;

    std::shared_ptr<const KSDisplayItem> copy() const { return sharedFromThis<KSDisplayItem>(); }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // The object's own description and its "Type" and "Display Identifier".
    std::string description() const override;

private:
    const std::string _type;
    const std::string _displayIdentifier;
    const std::string _uniqueStringRepresentation;
};
