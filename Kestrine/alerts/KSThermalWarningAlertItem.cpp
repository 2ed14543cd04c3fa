/*
 * Carries the overheating warning from activation to one recorded answer. Activation schedules the
 * automatic cool-down; a button or that timer takes the alert down and then hands its action to
 * _tryToSendAction, which records and reports the first and drops later ones. Once an action is
 * recorded, another activation neither schedules the timer nor sounds. A generation counter shared
 * by activation, deactivation and the timer block turns outdated timers into no-ops.
 */
#include "alerts/KSThermalWarningAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "telephony/KSTelephonyManager.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Value.h"
#include "sillwork/SWPlatform.h"

namespace {

// A telephony manager that does not exist counts as no call.
bool callInProgress() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->inCall();
}

} // namespace

KSThermalWarningAlertItem::KSThermalWarningAlertItem(const std::shared_ptr<KSThermalWarningAlertItemDelegate>& delegate)
    : _delegate(delegate) {}

std::string KSThermalWarningAlertItem::nameOfAction(std::int32_t action) {
    switch (action) {
    case kActionIgnore:
        return "Ignore";
    case kActionCoolDown:
        return "CoolDown";
    case kActionAutoCoolDown:
        return "AutoCoolDown";
    default:
        return "Unknown";
    }
}

std::string KSThermalWarningAlertItem::alertTitle() const {
    return KSIconLocalizedString("THERMAL_WARN_TITLE");
}

std::string KSThermalWarningAlertItem::alertMessage() const {
    return KSIconLocalizedString(SWPlatform::sharedInstance()->modelSpecificLocalizedStringKeyForKey("THERMAL_WARN_BODY"));
}

void KSThermalWarningAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // While locked no buttons are added here, which leaves the timer to answer.
    if (locked)
        return;
    const std::weak_ptr<KSThermalWarningAlertItem> weakSelf = sharedFromThis<KSThermalWarningAlertItem>();
    // The helper may capture weakSelf by reference because it is used only within this call. The
    // action block outlives the call, so it copies the weak pointer, and holding it weakly keeps
    // the button from keeping the item alive.
    const auto button = [&weakSelf](const char* key, TKAlertActionStyle style, std::int32_t action) {
        return std::make_shared<TKAlertAction>(KSIconLocalizedString(key), style, [weakSelf, action](TKAlertAction&) {
            if (const auto self = weakSelf.lock())
                self->dismissAlertCooldown(action);
        });
    };
    alertController()->addAction(button("THERMAL_WARN_BUTTON_IGNORE", TKAlertActionStyle::Cancel, kActionIgnore));
    alertController()->addAction(button("THERMAL_WARN_BUTTON_COOLDOWN", TKAlertActionStyle::Default, kActionCoolDown));
}

void KSThermalWarningAlertItem::dismissAlertCooldown(std::int32_t action) {
    deactivateForButton();
    _tryToSendAction(action);
}

void KSThermalWarningAlertItem::_autoCoolDown() {
    deactivate();
    _tryToSendAction(kActionAutoCoolDown);
}

void KSThermalWarningAlertItem::_tryToSendAction(std::int32_t action) {
    if (action == kActionNone || !isWaitingForResponse())
        return;
    // Recorded before the delegate is told, so a second action raised from within its callback is
    // dropped. After cool down (2), a late automatic cool-down (3) finds 2 here and goes no
    // further.
    _actionTaken = action;
    KSLogCommon().info("Thermal warning answered: %{public}@", nameOfAction(action));
    if (const auto delegate = _delegate.lock())
        delegate->thermalWarningAlertDidTriggerAction(*this, action);
}

void KSThermalWarningAlertItem::willActivate() {
    if (isWaitingForResponse()) {
        // The first activation raises the counter from 0 to 1 and its block keeps 1. Deactivation
        // makes it 2, so the block finds a mismatch after 30 s and does nothing; activating again
        // makes it 3 and starts a full new wait.
        const std::uint64_t generation = ++_autoCoolDownGeneration;
        const std::weak_ptr<KSThermalWarningAlertItem> weakSelf = sharedFromThis<KSThermalWarningAlertItem>();
        DispatchQueue::main()->after(kAutoCoolDownDelay, [weakSelf, generation] {
            if (const auto self = weakSelf.lock(); self && self->_autoCoolDownGeneration == generation)
                self->_autoCoolDown();
        });
        const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
        // Without a lock screen manager or its view controller the screen counts as on, and only a
        // call can make the warning sound.
        const auto& controller = lockScreen ? lockScreen->lockScreenViewController() : nullptr;
        if ((controller && controller->isInScreenOffMode()) || callInProgress())
            playPresentationSound();
    }
    KSAlertItem::willActivate();
}

void KSThermalWarningAlertItem::didDeactivateForReason(KSAlertItemDeactivateReason reason) {
    ++_autoCoolDownGeneration;
    KSAlertItem::didDeactivateForReason(reason);
}

// Asks about the call again, so the choice of sound follows the state at playing time, not at
// activation.
void KSThermalWarningAlertItem::_playPresentationSound() {
    SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
        callInProgress() ? kSoundDuringCall : kVibrationSound, 0, Value());
}
