#pragma once

#include "alerts/KSAlertItemDeactivateReason.h"
#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class KSAlertController;

// The base of every modal alert item. The alert-item controller queues an
// item, asks it the policy questions below, hands it to a presenter and sends
// it the activation and take-down notices; kinds override the questions and
// hooks. An item equals only itself. Main thread only.
class KSAlertItem : public Object {
public:
    // Hands `alertItem` to the shared alert-item controller.
    static void activateAlertItem(const std::shared_ptr<KSAlertItem>& alertItem);

    // --- Policy
    virtual bool behavesSuperModally() const { return false; }
    virtual bool ignoreIfAlreadyDisplaying() const { return false; }
    virtual bool allowInSetup() const { return _allowInSetup; }
    void setAllowInSetup(bool allow) { _allowInSetup = allow; }
    virtual bool pendInSetupIfNotAllowed() const { return _pendInSetupIfNotAllowed; }
    void setPendInSetupIfNotAllowed(bool pend) { _pendInSetupIfNotAllowed = pend; }
    virtual bool allowInLoginWindow() const { return false; }
    virtual bool pendWhileKeyBagLocked() const { return _pendWhileKeyBagLocked; }
    void setPendWhileKeyBagLocked(bool pend) { _pendWhileKeyBagLocked = pend; }
    // True once the item has been shown.
    bool _didEverActivate() const { return _everActivated; }
    virtual bool shouldShowInEmergencyCall() const { return false; }
    // The applications over which alone the item may show; none: over any.
    const std::optional<std::set<std::string>>& allowedBundleIDs() const { return _allowedBundleIDs; }
    void setAllowedBundleIDs(std::optional<std::set<std::string>> bundleIDs) { _allowedBundleIDs = std::move(bundleIDs); }
    bool allowInCar() const { return _allowInCar; }
    void setAllowInCar(bool allow) { _allowInCar = allow; }
    bool allowMessageInCar() const { return _allowMessageInCar; }
    void setAllowMessageInCar(bool allow) { _allowMessageInCar = allow; }

    // --- Presenter and lock
    virtual bool shouldShowInLockScreen() const { return true; }
    virtual bool forcesModalAlertAppearance() const { return false; }
    virtual bool reappearsAfterLock() const { return false; }
    virtual bool reappearsAfterUnlock() const { return false; }

    // --- While shown
    virtual bool allowMenuButtonDismissal() const { return true; }
    virtual bool _preventLockOver() const { return false; }
    virtual bool undimsScreen() const { return true; }
    virtual bool unlocksScreen() const { return false; }
    virtual bool dismissesOverlaysOnLockScreen() const { return false; }

    // Text for log lines: the class name and address.
    virtual std::string publicDescription() const;

    // --- Notices from the alert-item controller
    virtual void willActivate() {}
    // Marks the item as shown.
    virtual void didActivate();
    virtual void didFailToActivate() {}
    virtual void willDeactivateForReason(KSAlertItemDeactivateReason) {}
    virtual void didDeactivateForReason(KSAlertItemDeactivateReason) {}
    virtual void _deactivationCompleted() {}
    // Plays the item's presentation sound (through `_playPresentationSound`).
    void playPresentationSound() { _playPresentationSound(); }
    virtual void _noteVolumeOrLockPressed() {}

    // --- Hooks of the kinds
    // The title and message of the item's alert; a notification made of the item shows them.
    virtual std::string alertTitle() const { return {}; }
    virtual std::string alertMessage() const { return {}; }
    virtual bool dismissOnLock() const { return false; }
    virtual void performUnlockAction() {}
    virtual bool allowLockScreenDismissal() const { return true; }
    // The older lock screen's list shows the alert's preferred action as a button on its row.
    virtual bool displayActionButtonOnLockScreen() const { return false; }
    virtual std::string lockLabel() const { return {}; }
    virtual std::string shortLockLabel() const { return {}; }
    virtual void _playPresentationSound() {}

    // --- The alert controller
    // Drops the current alert controller and makes a new one, filled by
    // `configure` (`locked`: shown over the lock screen; `requirePasscodeForActions`:
    // the device is locked out, so actions need the passcode).
    std::shared_ptr<KSAlertController> prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(
        bool locked, bool requirePasscodeForActions);
    // The current alert controller, or nullptr.
    const std::shared_ptr<KSAlertController>& _alertController() const { return _currentAlertController; }
    const std::shared_ptr<KSAlertController>& alertController() const { return _currentAlertController; }
    // Fills the alert controller; the base sets the title and message from
    // alertTitle and alertMessage, kinds add their actions (none while locked).
    virtual void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions);
    // false when the alert controller reaches the top of the modal stack, true when it leaves.
    virtual void _setOccluded(bool occluded) { _occluded = occluded; }
    bool _isOccluded() const { return _occluded; }
    // Kinds that override call the base.
    virtual void clearAlertController();

    // --- Calls of the kinds: afterwards the item is neither queued nor shown
    void deactivate();
    // The user answered through one of the item's buttons.
    void deactivateForButton() { deactivate(); }

    const std::string& iconImagePath() const { return _iconImagePath; }
    void setIconImagePath(std::string path) { _iconImagePath = std::move(path); }
    const std::string& attachmentImagePath() const { return _attachmentImagePath; }
    void setAttachmentImagePath(std::string path) { _attachmentImagePath = std::move(path); }

private:
    bool _allowInSetup = false;
    bool _pendInSetupIfNotAllowed = false;
    bool _pendWhileKeyBagLocked = false;
    bool _allowInCar = false;
    bool _allowMessageInCar = false;
    bool _everActivated = false;
    std::optional<std::set<std::string>> _allowedBundleIDs;
    std::string _iconImagePath;
    std::string _attachmentImagePath;
    std::shared_ptr<KSAlertController> _currentAlertController;
    bool _occluded = true;
};
