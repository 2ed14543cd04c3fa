#pragma once

#include "alerts/KSAlertItem.h"
#include "icons/KSIconStrings.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class KSSoftwareUpdateController;
enum class TKAlertActionStyle;

// The settings page of software updates, and that of the device's storage.
inline constexpr const char* KSSoftwareUpdateSettingsURL = "prefs:root=General&path=SOFTWARE_UPDATE_LINK";
inline constexpr const char* KSSoftwareUpdateStorageSettingsURL =
    "prefs:root=General&path=STORAGE_SKYVAULT_USAGE/DEVICE_STORAGE";

// What every software-update alert shares: the update it speaks of and the
// controller its buttons call back. Modal, off the lock screen and gone when
// the device locks, unless a kind says otherwise. Main thread only.
class KSBaseSoftwareUpdateAlertItem : public KSAlertItem {
public:
    // An empty descriptor is a programming error.
    KSBaseSoftwareUpdateAlertItem(std::string descriptor, const std::shared_ptr<KSSoftwareUpdateController>& controller);

    const std::string& descriptor() const { return _descriptor; }
    std::shared_ptr<KSSoftwareUpdateController> softwareUpdateController() const { return _controller.lock(); }
    // The update's name as the user reads it.
    std::string updateName() const { return _descriptor; }

    void activateSoftwareUpdateSettingsDisplay();
    void activateDisplayWithURL(const std::string& url);

    bool forcesModalAlertAppearance() const override { return true; }
    bool shouldShowInLockScreen() const override { return false; }
    bool undimsScreen() const override { return false; }
    bool unlocksScreen() const override { return undimsScreen(); }
    bool dismissOnLock() const override { return true; }
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;

protected:
    // A button titled by the shell's string `key` that runs `action` on this item.
    template <class Item>
    void _addButton(std::string_view key, TKAlertActionStyle style, std::function<void(Item&)> action);
    void _addButtonWithTitle(const std::string& title, TKAlertActionStyle style, std::function<void()> action);

private:
    std::string _descriptor;
    std::weak_ptr<KSSoftwareUpdateController> _controller;
};

template <class Item>
void KSBaseSoftwareUpdateAlertItem::_addButton(std::string_view key, TKAlertActionStyle style,
                                               std::function<void(Item&)> action) {
    const std::weak_ptr<Item> weakSelf = sharedFromThis<Item>();
    _addButtonWithTitle(KSIconLocalizedString(key), style, [weakSelf, action = std::move(action)] {
        if (const auto self = weakSelf.lock()) {
            action(*self);
        }
    });
}
