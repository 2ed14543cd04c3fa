#include "base/KSShellServices.h"
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPowerChangeObserver.h"
#include "cover/KSFoyerPresentationViewController.h"

#include "animations/KSScreenFadeAnimationController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "base/KSDateTimeController.h"
#include "telephony/KSInCallAlertManager.h"


#include <algorithm>

namespace {

constexpr const char* kFadeInOrientationLockReason = "KSFoyerLockOrientationForScreenFadeIn";
// The kernel trace points of the fade-in: class 0x2B, subclass 0x84, the code
// shifted left by 2.
constexpr std::uint32_t fadeInTraceCode(std::uint32_t code) {
    return 0x2B840000U | (code << 2);
}
constexpr std::uint32_t kFadeInStartTraceCode = fadeInTraceCode(202);
constexpr std::uint32_t kFadeInCompletionTraceCode = fadeInTraceCode(203);
constexpr std::uint32_t kFadeInEndTraceCode = fadeInTraceCode(205);

} // namespace

// MARK: - The screen coming on

void KSFoyerViewController::startLockScreenFadeInAnimationForSource(KSUnlockSource source) {
    _compositor.updateActiveAppearanceForReason("StartFadeInAnimation");
    const auto backlight = KSShellServices::current().backlightControllerIfExists();
    const bool screenOn = backlight && backlight->screenIsOn();
    KSLogFoyer().info("isScreenOn: %{public}@", screenOn ? "YES" : "NO");
    const auto& power = _charging->powerChangeObserver();
    power->update();
    const bool connected = power->isConnectedToPower();
    bool fadingToBatteryView = false;
    if (source == KSUnlockSource::ChargingAccessory || source == KSUnlockSource::ExternalChargingAccessory) {
        _charging->transitionToVisibleShowBatteryAnimated(connected, true, screenOn);
        fadingToBatteryView = true;
    } else if (source != KSUnlockSource::LiftToWake) {
        _charging->transitionToVisibleShowBatteryAnimated(connected, false, screenOn);
    }
    if (!screenOn) {
        _startFadeInAnimationForSourceFadingToBatteryView(
            static_cast<KSBacklightChangeSource>(KSBacklightChangeSourceForUnlockSource(source)),
            fadingToBatteryView);
    }
}

void KSFoyerViewController::_startFadeInAnimationForSourceFadingToBatteryView(KSBacklightChangeSource source,
                                                                              bool fadingToBatteryView) {
    const auto fade = KSShellServices::current().screenFadeAnimationController();
    if (fade->isFadeInAnimationInProgress() || !isViewLoaded()) {
        return;
    }
    KSTracePoint(kFadeInStartTraceCode);
    KSShellServices::current().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kFadeInOrientationLockReason);
    double timeAlpha = 0;
    double dateAlpha = 0;
    double statusBarAlpha = 0;
    std::shared_ptr<KSLockScreenDateView> dateView;
    if (!fadingToBatteryView) {
        if (const auto date = _compositor.activeComponent(KSFoyerComponentType::DateView)) {
            timeAlpha = date->alpha();
            dateAlpha = date->alpha();
        }
        if (const auto statusBar = _compositor.activeComponent(KSFoyerComponentType::StatusBar)) {
            statusBarAlpha = statusBar->alpha();
        }
        dateView = _dateViewController ? _dateViewController->dateViewIfExists() : nullptr;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        source, timeAlpha, dateAlpha, statusBarAlpha, _self(), dateView, [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (const auto date = self->_dateViewController ? self->_dateViewController->dateViewIfExists() : nullptr) {
                date->setDate(KSShellServices::current().dateTimeController()->currentDate());
            }
            KSShellServices::current().orientationLockManager()->setLockOverrideEnabledForReason(
                false, kFadeInOrientationLockReason);
            KSTracePoint(kFadeInCompletionTraceCode);
            KSTracePoint(kFadeInEndTraceCode);
            self->_compositor.updateActiveAppearanceForReason("FadeIn");
        });
}

// MARK: - Calls

void KSFoyerViewController::launchInCallAlert() {
    KSShellServices::current()
        .inCallAlertManager()
        ->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(false, false);
}
