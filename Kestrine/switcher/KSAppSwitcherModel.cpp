/*
 * Keeps the list of recently used applications, with a layout role for each, and writes it to the
 * defaults at every change. Creation reads the stored list, drops what can no longer be opened and
 * saves the rest; after that, application notifications lead to addToFrontRole, which reorders,
 * trims, saves and posts the change. A second list holds plain recency for command-tab, while the
 * main list can keep a primary item ahead of a newer one. Roles live in a map keyed by an item's
 * unique string, which has to be kept in step with the main list.
 */
#include "switcher/KSAppSwitcherModel.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSWebApplication.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSIconModel.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSAppSwitcherDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <algorithm>

namespace {

using Item = KSAppSwitcherModel::Item;

// Items are compared by isEqual and not by pointer, because a new item object is made each time an
// application is turned into one.
bool containsItem(const std::vector<Item>& items, const Item& item) {
    return std::ranges::any_of(items, [&item](const Item& listed) { return listed->isEqual(*item); });
}

void eraseItem(std::vector<Item>& items, const Item& item) {
    std::erase_if(items, [&item](const Item& listed) { return listed->isEqual(*item); });
}

} // namespace

std::shared_ptr<KSAppSwitcherModel> KSAppSwitcherModel::create() {
    KS_ASSERT_MAIN_THREAD();
    // Observing starts only after make_shared has returned: it calls sharedFromThis, which needs
    // an owning shared pointer and so cannot run in the constructor.
    auto model = std::make_shared<KSAppSwitcherModel>(
        KSShellServices::current().base().localDefaults()->appSwitcherDefaults(),
        KSShellServices::current().homeScreen().iconController(), KSShellServices::current().applications().applicationController());
    // The lock screen's controller is asked at each activation: the manager
    // makes it, and may replace it, after the model.
    model->_startObservingApplications(
        [manager = std::weak_ptr(KSShellServices::current().lock().lockScreenManagerIfExists())]()
            -> std::shared_ptr<const KSAlert> {
            // Only a weak reference to the manager is captured, so the observer does not keep it
            // alive; once it is gone the answer is null, which reads as no lock screen.
            const auto lockScreenManager = manager.lock();
            return lockScreenManager ? lockScreenManager->lockScreenViewController() : nullptr;
        });
    return model;
}

std::shared_ptr<KSAppSwitcherModel> KSSwitcherServices::appSwitcherModel() {
    return _made(_appSwitcherModel, &KSAppSwitcherModel::create);
}

KSAppSwitcherModel::KSAppSwitcherModel(std::shared_ptr<KSAppSwitcherDefaults> defaults,
                                       std::shared_ptr<KSIconController> iconController,
                                       std::shared_ptr<KSApplicationController> applicationController)
    : _defaults(std::move(defaults)), _iconController(std::move(iconController)),
      _applicationController(std::move(applicationController)) {
    KS_PARAMETER_ASSERT(_defaults);
    // The order matters. The command-tab list is a copy of the loaded recents, the roles are
    // matched to them by index, and the legacy defaults may be cleared only after _loadRecents has
    // had its chance to read them. The save then stores the filtered items and their roles as two
    // lists of equal length.
    _loadRecents();
    _recentDisplayItemsForCommandTab = _recentDisplayItems;
    _loadRoles();
    _defaults->clearLegacyDefaults();
    _save();
    // The first cards' icons are drawn ahead of the first presentation.
    constexpr std::size_t kIconsWarmedAtCreation = 15;
    for (std::size_t index = 0; index < std::min(kIconsWarmedAtCreation, _recentDisplayItems.size());
         ++index) {
        _warmIconOfDisplayItem(_recentDisplayItems[index]);
    }
}

// Each step may come back empty, when the controller is gone or no application icon is found, and
// then nothing is requested. No completion handler is given, as the call serves only to have the
// image prepared.
void KSAppSwitcherModel::_warmIconOfDisplayItem(const Item& item) const {
    const auto iconController = _iconController.lock();
    const auto model = iconController ? iconController->model() : nullptr;
    const auto icon = std::dynamic_pointer_cast<KSApplicationIcon>(
        model ? model->expectedIconForDisplayIdentifier(item->displayIdentifier()) : nullptr);
    if (icon) {
        icon->asynchronouslyRequestIconImageForFormatCompletionHandler(
            icon->iconFormatForLocation(KSIconLocation::AppSwitcher), nullptr);
    }
}

KSAppSwitcherModel::~KSAppSwitcherModel() {
    const auto center = NotificationCenter::defaultCenter();
    // Both tokens are unset if the model was constructed without _startObservingApplications, so
    // each is tested on its own.
    if (_activationObserver)
        center->removeObserver(_activationObserver);
    if (_layoutRoleObserver)
        center->removeObserver(_layoutRoleObserver);
}

KSAppSwitcherModel::Item KSAppSwitcherModel::displayItemForApplication(const KSApplication& application) {
    if (application.isWebApplication()) {
        // The static cast is valid only because isWebApplication was asked first.
        const auto& icon = static_cast<const KSWebApplication&>(application).bookmarkIcon();
        // A web application is listed under its bookmark's leaf identifier, which
        // applicationForDisplayItem later uses to find the bookmark again. Without an icon or leaf
        // identifier it is listed as an ordinary application by its bundle identifier.
        if (const auto leaf = icon ? icon->leafIdentifier() : std::nullopt) {
            return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeWebApp, *leaf);
        }
    }
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp,
                                                               application.bundleIdentifier());
}

// The reverse of displayItemForApplication. It accepts more item types than the model stores, and
// returns null for an unknown type or when no bookmark icon is found for a web application.
std::shared_ptr<KSApplication> KSAppSwitcherModel::applicationForDisplayItem(const KSDisplayItem& item) {
    if (item.type() == KSDisplayItemTypeWebApp) {
        const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
        const auto model = iconController ? iconController->model() : nullptr;
        const auto icon = std::dynamic_pointer_cast<KSBookmarkIcon>(
            model ? model->bookmarkIconForWebClipIdentifier(item.displayIdentifier()) : nullptr);
        return icon ? icon->matchedWebApplication() : nullptr;
    }
    if (item.type() == KSDisplayItemTypeApp || item.type() == KSDisplayItemTypeSwitcherService ||
        item.type() == KSDisplayItemTypePellisApp) {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            item.displayIdentifier());
    }
    return nullptr;
}

// --- Loading and saving

KSAppSwitcherModel::Item
KSAppSwitcherModel::_webAppItemForWebClipIdentifier(const std::string& identifier) const {
    const auto iconController = _iconController.lock();
    const auto model = iconController ? iconController->model() : nullptr;
    const auto icon =
        model ? std::dynamic_pointer_cast<KSBookmarkIcon>(model->bookmarkIconForWebClipIdentifier(identifier))
              : nullptr;
    // The bookmark must exist and also have a matching web application; a null result makes the
    // caller skip the entry.
    if (!icon || !icon->matchedWebApplication()) {
        return nullptr;
    }
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeWebApp, identifier);
}

void KSAppSwitcherModel::_loadRecents() {
    const auto applicationController = _applicationController.lock();
    // With the application controller gone nothing counts as installed, so ordinary applications
    // are left out of the list.
    const auto installed = [&applicationController](const std::string& bundleIdentifier) {
        return applicationController &&
               applicationController->applicationWithBundleIdentifier(bundleIdentifier);
    };
    // Takes null so that the web application lookup can be passed straight in. Of duplicates the
    // first is kept, which is the one nearer the front.
    const auto add = [this](const Item& item) {
        if (item && !containsItem(_recentDisplayItems, item)) {
            _recentDisplayItems.push_back(item);
        }
    };
    const Value stored = _defaults->recentDisplayItems();
    // An empty stored list is treated like a missing one, so the legacy list is tried in both
    // cases.
    if (!stored.isArray() || stored.arrayValue().empty()) {
        const Value legacy = _defaults->legacyRecentApplications();
        if (!legacy.isArray())
            return;
        for (const auto& entry : legacy.arrayValue()) {
            const auto identifier = entry.asString();
            if (!identifier)
                continue;
            // Legacy entries carry no type, so it is worked out here: an installed bundle
            // identifier is an application, and otherwise the identifier is tried as that of a web
            // clip. What fits neither is dropped.
            if (installed(*identifier)) {
                add(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, *identifier));
            } else if (const auto clip =
                           KSWebApplication::_webClipIdentifierFromWebAppIdentifier(*identifier)) {
                add(_webAppItemForWebClipIdentifier(*clip));
            }
        }
        return;
    }
    for (const auto& entry : stored.arrayValue()) {
        // Each entry is a pair of type and identifier, as _save writes it. A malformed entry is
        // skipped by itself, without giving up the rest of the list.
        if (!entry.isArray() || entry.arrayValue().size() != 2)
            continue;
        const auto type = entry.arrayValue()[0].asString();
        const auto identifier = entry.arrayValue()[1].asString();
        if (!type || !identifier || identifier->empty())
            continue;
        if (*type == KSDisplayItemTypeApp && installed(*identifier)) {
            add(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, *identifier));
        } else if (*type == KSDisplayItemTypeWebApp) {
            add(_webAppItemForWebClipIdentifier(*identifier));
        }
    }
}

void KSAppSwitcherModel::_loadRoles() {
    const Value stored = _defaults->recentDisplayItemRoles();
    // Roles belong to items by position alone, so they are used only if the counts agree. If five
    // items and five roles were stored and one application has since been removed, four items face
    // five roles and all four become primary.
    const bool matches = stored.isArray() && stored.arrayValue().size() == _recentDisplayItems.size();
    for (std::size_t index = 0; index < _recentDisplayItems.size(); ++index) {
        auto role = KSLayoutRole::Primary;
        if (matches) {
            const auto number = stored.arrayValue()[index].asInteger();
            // A value that is not an integer becomes Undefined, so it goes through the same
            // validity check as an unknown number.
            const auto storedRole = number ? static_cast<KSLayoutRole>(*number) : KSLayoutRole::Undefined;
            if (KSLayoutRoleIsValid(storedRole)) {
                role = storedRole;
            } else {
                KSLogCommon().error("Refusing unknown stored switcher role %@; the item is primary",
                                    stored.arrayValue()[index]);
            }
        }
        _displayItemsToRoles[_recentDisplayItems[index]->uniqueStringRepresentation()] = role;
    }
}

// Writes two parallel arrays in which index n of the roles belongs to index n of the items;
// _loadRoles depends on that. An item without a recorded role is saved as primary.
void KSAppSwitcherModel::_save() const {
    Value::Array items;
    Value::Array roles;
    for (const auto& item : _recentDisplayItems) {
        items.emplace_back(Value::Array{Value(item->type()), Value(item->displayIdentifier())});
        const auto found = _displayItemsToRoles.find(item->uniqueStringRepresentation());
        const auto role = found == _displayItemsToRoles.end() ? KSLayoutRole::Primary : found->second;
        roles.emplace_back(static_cast<std::int64_t>(role));
    }
    _defaults->setRecentDisplayItems(Value(std::move(items)));
    _defaults->setRecentDisplayItemRoles(Value(std::move(roles)));
}

// The map does not shrink with the list by itself. Without this a removed item would go on
// answering roleOfDisplayItem with its old role instead of Undefined. Membership in the
// command-tab list does not keep a role.
void KSAppSwitcherModel::_dropRolesOfUnlistedItems() {
    std::erase_if(_displayItemsToRoles, [this](const auto& entry) {
        return std::ranges::none_of(_recentDisplayItems, [&entry](const Item& item) {
            return item->uniqueStringRepresentation() == entry.first;
        });
    });
}

void KSAppSwitcherModel::_removeFromBothLists(const Item& item) {
    eraseItem(_recentDisplayItems, item);
    eraseItem(_recentDisplayItemsForCommandTab, item);
}

// --- Changes

void KSAppSwitcherModel::addToFrontRole(const Item& item, KSLayoutRole role) {
    KS_PARAMETER_ASSERT(item);
    KS_ASSERT(item->type() == KSDisplayItemTypeApp || item->type() == KSDisplayItemTypeWebApp,
              "Only Apps may be added to app switcher model");
    // Removal comes first so that the item is not listed twice and the test below sees the front
    // item that remains. With A primary and B side, adding A as side leaves B in front, so A goes
    // to index 0.
    _removeFromBothLists(item);
    std::size_t index = 0;
    // An item that is not primary goes behind a primary one at the front. With A primary in front
    // of B, adding C as side gives A, C, B, while the command-tab list starts with C.
    if (role != KSLayoutRole::Primary && !_recentDisplayItems.empty() &&
        roleOfDisplayItem(_recentDisplayItems.front()) == KSLayoutRole::Primary) {
        index = 1;
    }
    _recentDisplayItems.insert(_recentDisplayItems.begin() + static_cast<std::ptrdiff_t>(index), item);
    _recentDisplayItemsForCommandTab.insert(_recentDisplayItemsForCommandTab.begin(), item);
    // Has to precede the clean-up and the save below, so that the new role is the one stored.
    _displayItemsToRoles[item->uniqueStringRepresentation()] = role;
    // One item is added per call, so at most the oldest falls off the end.
    if (_recentDisplayItems.size() > kMaximumItemCount) {
        _recentDisplayItems.resize(kMaximumItemCount);
        // The minimum keeps resize from growing this list, which would append null items.
        _recentDisplayItemsForCommandTab.resize(
            std::min(_recentDisplayItemsForCommandTab.size(), kMaximumItemCount));
    }
    // Runs after the trimming so that the role of an item just cut off goes as well.
    _dropRolesOfUnlistedItems();
    _save();
    _warmIconOfDisplayItem(item);
    // Posted last, so observers that query the model in response find the lists, roles and
    // defaults already updated.
    NotificationCenter::defaultCenter()->post(std::string(KSAppSwitcherModelDidChangeNotification),
                                              sharedFromThis<KSAppSwitcherModel>());
}

void KSAppSwitcherModel::remove(const Item& item) {
    // Null or an item missing from the main list is ignored without a save or a notification.
    if (!item || !containsItem(_recentDisplayItems, item)) {
        return;
    }
    _removeFromBothLists(item);
    _dropRolesOfUnlistedItems();
    _save();
    NotificationCenter::defaultCenter()->post(std::string(KSAppSwitcherModelDidChangeNotification),
                                              sharedFromThis<KSAppSwitcherModel>());
}

// --- Questions

KSLayoutRole KSAppSwitcherModel::roleOfDisplayItem(const Item& item) const {
    const auto found =
        item ? _displayItemsToRoles.find(item->uniqueStringRepresentation()) : _displayItemsToRoles.end();
    // A null item and an unlisted one both give Undefined, which callers can tell apart from a
    // real role.
    return found == _displayItemsToRoles.end() ? KSLayoutRole::Undefined : found->second;
}

std::vector<Item>
KSAppSwitcherModel::displayItemsForAppsOfRoles(const std::vector<KSLayoutRole>& roles) const {
    std::vector<Item> items;
    // The result keeps the order of the recents, whatever the order of the roles asked for.
    for (const auto& item : _recentDisplayItems) {
        if (std::ranges::find(roles, roleOfDisplayItem(item)) != roles.end()) {
            items.push_back(item);
        }
    }
    return items;
}

std::vector<Item> KSAppSwitcherModel::mainSwitcherDisplayItems() const {
    return displayItemsForAppsOfRoles({KSLayoutRole::Primary, KSLayoutRole::Side});
}

// --- Following the applications

void KSAppSwitcherModel::_startObservingApplications(
    std::function<std::shared_ptr<const KSAlert>()> currentLockScreen) {
    const auto center = NotificationCenter::defaultCenter();
    // The observers hold the model weakly, so being registered does not keep it alive, and the
    // destructor can run and remove them.
    std::weak_ptr<KSAppSwitcherModel> weakSelf = sharedFromThis<KSAppSwitcherModel>();
    _activationObserver = center->addObserverForName(
        std::string(KSApplicationActivationStateDidChangeNotification), nullptr, nullptr,
        [weakSelf, currentLockScreen = std::move(currentLockScreen)](const Notification& notification) {
            const auto self = weakSelf.lock();
            if (const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
                self && application) {
                // The pointer taken from the temporary stays valid for the whole call, because the
                // temporary lives until the end of this statement. The callee must not keep it.
                self->_applicationActivationStateDidChangeUnderLockScreen(application,
                                                                          currentLockScreen().get());
            }
        });
    _layoutRoleObserver = center->addObserverForName(
        std::string(KSApplicationLayoutRoleChangedNotification), nullptr, nullptr,
        [weakSelf](const Notification& notification) {
            const auto self = weakSelf.lock();
            const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
            if (!self || !application)
                return;
            const auto& info = notification.userInfo();
            // Only a move from side to primary counts as a new use here. A change from primary to
            // side, or a notification without both integer roles, leaves the list as it is.
            if (info["oldLayoutRole"].asInteger() == static_cast<std::int64_t>(KSLayoutRole::Side) &&
                info["newLayoutRole"].asInteger() == static_cast<std::int64_t>(KSLayoutRole::Primary)) {
                self->addToFrontRole(displayItemForApplication(*application), KSLayoutRole::Primary);
            }
        });
}

void KSAppSwitcherModel::_applicationActivationStateDidChangeUnderLockScreen(
    const std::shared_ptr<KSApplication>& application, const KSAlert* lockScreen) {
    // What the lock screen shows inside itself is no recent application.
    if (!application->lifecycle().isActivating() || (lockScreen && lockScreen->hostedApp() == application)) {
        // Changes other than an activation end here too, so leaving an application does not
        // reorder the list.
        return;
    }
    // Stays primary when there is no layout controller, no layout state, or no element for the
    // application in it.
    auto role = KSLayoutRole::Primary;
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto& state = layoutController ? layoutController->layoutState() : nullptr;
    if (const auto element =
            state ? state->elementWithIdentifier(application->bundleIdentifier()) : nullptr) {
        role = element->layoutRole();
    }
    // An application already listed is moved, not duplicated, and its former role is replaced by
    // the one found above.
    addToFrontRole(displayItemForApplication(*application), role);
}
