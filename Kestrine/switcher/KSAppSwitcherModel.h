#pragma once

#include "scenes/KSLayoutRole.h"

#include "foundation/Object.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSAppSwitcherDefaults;
class KSAlert;
class KSApplication;
class KSApplicationController;
class KSDisplayItem;
class KSIconController;

// Posted with the model as object after every change of the recents.
inline constexpr std::string_view KSAppSwitcherModelDidChangeNotification =
    "KSAppSwitcherModelDidChangeNotification";
// Posted with the application as object when it moves between layout roles;
// the user info holds "oldLayoutRole" and "newLayoutRole".
inline constexpr std::string_view KSApplicationLayoutRoleChangedNotification =
    "KSApplicationLayoutRoleChangedNotification";

// The recently used applications, most recent first, each with the layout
// role it was last used in (primary, side, or external inactive side for a
// pinned side application whose card was deleted from the main switcher). A second list keeps the
// same items in the order they were last added, whatever the role, for the
// keyboard's application switcher. Only "App" and "WebApp" items are kept, at
// most 100, and every change is written at once to the switcher's defaults,
// from which the list is read back at the next start. Main thread only.
class KSAppSwitcherModel final : public Object {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;
    static constexpr std::size_t kMaximumItemCount = 100;

    // The one model, made on first use with the shell's defaults, the icon
    // and application controllers; it follows application activations.
    static std::shared_ptr<KSAppSwitcherModel> create();

    // Loads the stored list (or its older form, which is then erased) and
    // saves it back cleaned; follows nothing. The defaults are required.
    KSAppSwitcherModel(std::shared_ptr<KSAppSwitcherDefaults> defaults,
                       std::shared_ptr<KSIconController> iconController,
                       std::shared_ptr<KSApplicationController> applicationController);
    ~KSAppSwitcherModel() override;

    // Makes the item the most recent with the role. A role other than
    // primary puts it behind a primary application at the front.
    void addToFrontRole(const Item& item, KSLayoutRole role);
    // Nothing, and nothing posted, when the item is not listed.
    void remove(const Item& item);

    // The items of the primary and side roles, most recent first.
    std::vector<Item> mainSwitcherDisplayItems() const;
    std::vector<Item> displayItemsForAppsOfRoles(const std::vector<KSLayoutRole>& roles) const;
    const std::vector<Item>& recentDisplayItems() const { return _recentDisplayItems; }
    std::vector<Item> commandTabDisplayItems() const { return _recentDisplayItemsForCommandTab; }
    // The recorded role; Undefined for an item that is not listed.
    KSLayoutRole roleOfDisplayItem(const Item& item) const;

    // The item that stands for an application: ("WebApp", its clip's
    // identifier) for a web application, else ("App", bundle identifier).
    static Item displayItemForApplication(const KSApplication& application);
    // The other way: the application of an "App" or "SwitcherService" item by
    // bundle identifier, of a "WebApp" item the web application its clip's
    // bookmark matches; none for any other item.
    static std::shared_ptr<KSApplication> applicationForDisplayItem(const KSDisplayItem& item);

private:
    void _loadRecents();
    void _loadRoles();
    void _save() const;
    void _dropRolesOfUnlistedItems();
    void _removeFromBothLists(const Item& item);
    // The item for a stored or legacy web-clip identifier when its bookmark
    // matches a web application, else nullptr.
    Item _webAppItemForWebClipIdentifier(const std::string& identifier) const;
    // Records an application that comes up, unless the lock screen shows it inside itself.
    void
    _applicationActivationStateDidChangeUnderLockScreen(const std::shared_ptr<KSApplication>& application,
                                                        const KSAlert* lockScreen);
    // Asks for the switcher's image of the item's icon ahead of the switcher.
    void _warmIconOfDisplayItem(const Item& item) const;

    std::vector<Item> _recentDisplayItems;
    std::vector<Item> _recentDisplayItemsForCommandTab;
    std::map<std::string, KSLayoutRole> _displayItemsToRoles;
    const std::shared_ptr<KSAppSwitcherDefaults> _defaults;
    // Not held: the shell owns them.
    const std::weak_ptr<KSIconController> _iconController;
    const std::weak_ptr<KSApplicationController> _applicationController;
    std::shared_ptr<Object> _activationObserver;
    std::shared_ptr<Object> _layoutRoleObserver;

    // Registers for application activations and role changes;
    // `currentLockScreen` answers the lock-screen controller of the moment
    // (nullptr when there is none).
    void _startObservingApplications(std::function<std::shared_ptr<const KSAlert>()> currentLockScreen);
    friend class KSAppSwitcherModelTestApi;
};
