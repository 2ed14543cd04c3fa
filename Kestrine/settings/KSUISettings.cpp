/*
 * Keeps two registrations for an observer: the toolkit's, which delivers changes, and a weak entry
 * in a managed list, which outlasts the switching off of prototyping. The add methods always write
 * the list but reach the toolkit only while prototyping is enabled. When the prototype controller
 * announces a change, the handler walks the lists and registers or unregisters the observers that
 * are still alive. The removal overrides clear both places.
 */
#include "settings/KSUISettings.h"

#include "base/KSShellServices.h"
#include "settings/KSPrototypeController.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "knobworks/KWSButtonRow.h"
#include "knobworks/KWSRestoreDefaultSettingsRowAction.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kRestoreDefaultsTitle = "Restore Defaults";

template <class Observer>
void addManagedObserver(std::vector<std::weak_ptr<Observer>>& observers,
                        const std::shared_ptr<Observer>& observer) {
    // Expired entries are dropped on each addition, so the list does not grow with dead observers.
    // Adding the same observer twice leaves one entry, and the handler then registers it once.
    std::erase_if(observers, [](const auto& entry) { return entry.expired(); });
    const bool known = std::any_of(observers.begin(), observers.end(),
                                   [&](const auto& entry) { return entry.lock() == observer; });
    if (!known) {
        observers.push_back(observer);
    }
}

template <class Observer>
void removeManagedObserver(std::vector<std::weak_ptr<Observer>>& observers, const Observer* observer) {
    // Entries are compared by address after locking. An observer that removes itself from its
    // destructor can no longer be locked, so its entry goes through the expired branch instead.
    std::erase_if(observers, [&](const auto& entry) {
        const std::shared_ptr<Observer> live = entry.lock();
        return !live || live.get() == observer;
    });
}

template <class Observer>
std::vector<std::shared_ptr<Observer>> liveObservers(const std::vector<std::weak_ptr<Observer>>& observers) {
    // The strong references keep the observers alive while the handler works through them, and the
    // copy stays valid if a call made in that loop changes the managed list.
    std::vector<std::shared_ptr<Observer>> live;
    for (const auto& entry : observers) {
        if (std::shared_ptr<Observer> observer = entry.lock()) {
            live.push_back(std::move(observer));
        }
    }
    return live;
}

// A boolean carried as a number, as the prototyping announcement carries its values.
std::optional<bool> booleanNumber(const Value& value) {
    if (value.isBoolean() || value.isNumber()) {
        return value.boolValue();
    }
    return std::nullopt;
}

} // namespace

void KSUISettings::setDefaultValues() {
    TKSettings::setDefaultValues();
    // Defaults run again on every restore: one registration serves them all.
    // The object is owned by then: the factories make it before its defaults.
    if (_followsPrototypingChanges) {
        return;
    }
    _followsPrototypingChanges = true;
    // The block holds a weak reference, so the registration does not keep the settings object
    // alive; once the object is gone the block does nothing.
    std::weak_ptr<KSUISettings> weakSelf = sharedFromThis<KSUISettings>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSPrototypeSettingsAreAllowedChangeNotification), nullptr,
        [weakSelf](const Notification& notification) {
            if (std::shared_ptr<KSUISettings> settings = weakSelf.lock()) {
                settings->_prototypingIsAllowedSettingChanged(notification);
            }
        });
}

template <class Observer> bool KSUISettings::_isPrototypingEnabled(const Observer* observer) {
    // The controller is asked directly because it registers while it is being made, when the
    // shared one cannot yet be fetched.
    if (const auto* controller = dynamic_cast<const KSPrototypeController*>(observer)) {
        return controller->isPrototypingEnabled();
    }
    return KSShellServices::current().settings().prototypeController()->isPrototypingEnabled();
}

void KSUISettings::addKeyObserverIfPrototyping(const std::shared_ptr<TKSettingsKeyObserver>& observer) {
    KS_PARAMETER_ASSERT(observer != nullptr);
    if (_isPrototypingEnabled(observer.get())) {
        TKSettings::addKeyObserver(observer);
    }
    addManagedObserver(_managedkeyObservers, observer);
}

void KSUISettings::addKeyPathObserverIfPrototyping(
    const std::shared_ptr<TKSettingsKeyPathObserver>& observer) {
    KS_PARAMETER_ASSERT(observer != nullptr);
    if (_isPrototypingEnabled(observer.get())) {
        TKSettings::addKeyPathObserver(observer);
    }
    addManagedObserver(_managedKeyPathObservers, observer);
}

void KSUISettings::removeKeyObserver(const TKSettingsKeyObserver* observer) {
    // Uses the toolkit's version by its qualified name, then forgets the entry; an unqualified
    // call here would recurse into this override.
    TKSettings::removeKeyObserver(observer);
    removeManagedObserver(_managedkeyObservers, observer);
}

void KSUISettings::removeKeyPathObserver(const TKSettingsKeyPathObserver* observer) {
    TKSettings::removeKeyPathObserver(observer);
    removeManagedObserver(_managedKeyPathObservers, observer);
}

void KSUISettings::_prototypingIsAllowedSettingChanged(const Notification& notification) {
    const std::optional<bool> oldValue =
        booleanNumber(notification.userInfo()[KSPrototypeController::kOldSettingValueKey]);
    const std::optional<bool> newValue =
        booleanNumber(notification.userInfo()[KSPrototypeController::kNewSettingValueKey]);
    // Only a real change passes: 0 to 1 registers, 1 to 0 unregisters. Equal values, or one that
    // is neither boolean nor number, leave the registrations as they are.
    if (!oldValue || !newValue || *oldValue == *newValue) {
        return;
    }
    // The toolkit's own operations: the observers stay remembered either way.
    for (const auto& observer : liveObservers(_managedkeyObservers)) {
        if (*newValue) {
            TKSettings::addKeyObserver(observer);
        } else {
            TKSettings::removeKeyObserver(observer.get());
        }
    }
    for (const auto& observer : liveObservers(_managedKeyPathObservers)) {
        if (*newValue) {
            TKSettings::addKeyPathObserver(observer);
        } else {
            TKSettings::removeKeyPathObserver(observer.get());
        }
    }
}

std::shared_ptr<KWSButtonRow> KSUISettings::restoreDefaultsRow() {
    return KWSButtonRow::rowWithTitleAction(std::string(kRestoreDefaultsTitle),
                                            KWSRestoreDefaultSettingsRowAction::action());
}
