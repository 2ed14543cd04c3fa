#include "alerts/KSLowPowerAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "base/KSDefaults.h"
#include "core/KSUIController.h"
#include "core/Kestrine.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"

#include "audio/SystemSoundServices.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "power/PowerSource.h"
#include "toolkit/TKStatusBar.h"

namespace {

// The battery as the policy last saw it: its level and band (2: above both
// thresholds, 1: above the lower one, 0: at or below it).
struct BatteryState {
    std::uint32_t level = 100;
    std::uint32_t band = 2;
};

// Kept for the process, and dropped with the singletons between tests.
BatteryState& batteryState() {
    static BatteryState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        SingletonRegistry::registerReset([] {
            state = BatteryState{};
            registered = false;
        });
    }
    return state;
}

bool isCharging() {
    return PowerSource::current()->state().charging;
}

} // namespace

KSLowPowerAlertItem::KSLowPowerAlertItem() {
    setAllowInSetup(true);
    setAllowInCar(true);
    setAllowMessageInCar(false);
}

KSLowPowerAlertItem::KSLowPowerAlertItem(std::uint32_t level) : KSLowPowerAlertItem() {
    _talkLevel = level;
}

std::uint32_t KSLowPowerAlertItem::lowerThreshold() {
    return TKStatusBar::kLowBatteryLevel / 2;
}

std::uint32_t KSLowPowerAlertItem::upperThreshold() {
    return TKStatusBar::kLowBatteryLevel;
}

std::uint32_t KSLowPowerAlertItem::_thresholdForLevel(std::uint32_t level) {
    if (level > upperThreshold()) {
        return 2;
    }
    return level > lowerThreshold() ? 1 : 0;
}

bool KSLowPowerAlertItem::_shouldIgnoreChangeToBatteryLevel(std::uint32_t level) {
    const std::uint32_t last = batteryState().level;
    if (isCharging() && level < last) {
        return last - level <= 2;
    }
    const auto controller = KSUIController::sharedInstanceIfExists();
    if (controller && controller->supportsDetailedBatteryCapacity()) {
        return false;
    }
    return (level > last ? level - last : last - level) < 2;
}

void KSLowPowerAlertItem::setBatteryLevel(std::uint32_t level) {
    if (_shouldIgnoreChangeToBatteryLevel(level)) {
        return;
    }
    BatteryState& state = batteryState();
    const std::uint32_t band = _thresholdForLevel(level);
    if (band != state.band) {
        const auto alertItems = KSAlertItemsController::sharedInstance();
        alertItems->deactivateAlertItemsOfClass<KSLowPowerAlertItem>(KSAlertItemDeactivateReason::Normal);
        const bool hidden = KSDefaults::localDefaults()->powerDefaults()->hideLowPowerAlerts();
        const bool fellLower = band < state.band;
        if (fellLower && !hidden && !(state.level == 100 && isCharging())) {
            alertItems->activateAlertItem(
                std::make_shared<KSLowPowerAlertItem>(band == 0 ? lowerThreshold() : upperThreshold()));
            const auto telephony = KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
            if (band == 0 && telephony && telephony->inCall()) {
                SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
                    kLowBatterySoundID, 0, Value());
            }
        }
    }
    state.level = level;
    state.band = band;
}

std::string KSLowPowerAlertItem::alertTitle() const {
    return KSIconLocalizedString("LOW_BATT_TITLE");
}

std::string KSLowPowerAlertItem::alertMessage() const {
    return LogFormat::format(KSIconLocalizedString("LOW_BATT_MSG_LEVEL"),
                             {Kestrine::formattedPercentStringForNumber(_talkLevel / 100.0)});
}

void KSLowPowerAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked) {
        return;
    }
    const std::weak_ptr<KSLowPowerAlertItem> weakSelf = sharedFromThis<KSLowPowerAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString("CLOSE"), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->deactivateForButton();
            }
        }));
}
