/*
 * Brings the screen up on the cover: it refreshes the appearance, shows the charging state that
 * fits the unlock source, and, if the screen is off, hands over to the shared fade animation. The
 * fade starts from the opacities the cover's active components have at that moment. An orientation
 * lock is switched on before the fade and off in its completion, which then refreshes the date and
 * the cover's appearance.
 */
#include "cover/KSFoyerScreenFadeIn.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSDateTimeController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPowerChangeObserver.h"
#include "cover/KSFoyerViewController.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSScreenFadeAnimationController.h"

#include <cstdint>
#include <memory>

namespace {

// Used both to switch the override on and to switch it off, so the two calls name the same reason.
constexpr const char* kFadeInOrientationLockReason = "KSFoyerLockOrientationForScreenFadeIn";
// The kernel trace points of the fade-in: class 0x2B, subclass 0x84, the code
// shifted left by 2.
constexpr std::uint32_t fadeInTraceCode(std::uint32_t code) {
    return 0x2B840000U | (code << 2);
}
// 202 shifted left by 2 is 808, or 0x328, which makes this 0x2B840328; the next two come to
// 0x2B84032C and 0x2B840334.
constexpr std::uint32_t kFadeInStartTraceCode = fadeInTraceCode(202);
constexpr std::uint32_t kFadeInCompletionTraceCode = fadeInTraceCode(203);
constexpr std::uint32_t kFadeInEndTraceCode = fadeInTraceCode(205);

} // namespace

KSFoyerScreenFadeIn::KSFoyerScreenFadeIn(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerScreenFadeIn::startForSource(KSUnlockSource source) {
    // Comes first, so that the component opacities read further down belong to an appearance just
    // brought up to date.
    _foyer.compositor().updateActiveAppearanceForReason("StartFadeInAnimation");
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    // A missing backlight controller counts as a dark screen, so the fade is still attempted.
    const bool screenOn = backlight && backlight->screenIsOn();
    KSLogFoyer().info("isScreenOn: %{public}@", screenOn ? "YES" : "NO");
    auto& charging = _foyer.charging();
    const auto& power = charging.powerChangeObserver();
    // The observer is refreshed before it is asked, so that `connected` reflects the power state
    // at this wake and not an earlier one.
    power->update();
    const bool connected = power->isConnectedToPower();
    bool fadingToBatteryView = false;
    if (source == KSUnlockSource::ChargingAccessory || source == KSUnlockSource::ExternalChargingAccessory) {
        charging.transitionToVisibleShowBatteryAnimated(connected, true, screenOn);
        // Follows the source alone, not whether power is connected; it decides below which
        // opacities the fade is given.
        fadingToBatteryView = true;
    } else if (source != KSUnlockSource::LiftToWake) {
        // Lift to wake reaches neither branch and leaves the charging indication as it was.
        charging.transitionToVisibleShowBatteryAnimated(connected, false, screenOn);
    }
    if (!screenOn) {
        _startFadeInAnimationForSourceFadingToBatteryView(
            static_cast<KSBacklightChangeSource>(KSBacklightChangeSourceForUnlockSource(source)),
            fadingToBatteryView);
    }
}

void KSFoyerScreenFadeIn::_startFadeInAnimationForSourceFadingToBatteryView(KSBacklightChangeSource source,
                                                                            bool fadingToBatteryView) {
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    // Has to come before the orientation lock is taken: a return after that point would leave the
    // lock on with no completion of its own to release it.
    if (fade->isFadeInAnimationInProgress() || !_foyer.isViewLoaded()) {
        return;
    }
    KSTracePoint(kFadeInStartTraceCode);
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kFadeInOrientationLockReason);
    // These stay 0 when fading to the battery view or when the component is not active, so the
    // fade is asked to show no time, date or status bar.
    double timeAlpha = 0;
    double dateAlpha = 0;
    double statusBarAlpha = 0;
    std::shared_ptr<KSLockScreenDateView> dateView;
    const auto& compositor = _foyer.compositor();
    const auto& dateViewController = _foyer.dateViewController();
    if (!fadingToBatteryView) {
        if (const auto date = compositor.activeComponent(KSFoyerComponentType::DateView)) {
            // Time and date belong to one component, so both take its opacity: at 0.5 the fade
            // gets 0.5 for each.
            timeAlpha = date->alpha();
            dateAlpha = date->alpha();
        }
        if (const auto statusBar = compositor.activeComponent(KSFoyerComponentType::StatusBar)) {
            statusBarAlpha = statusBar->alpha();
        }
        // Takes the view only if there is one already; the fade gets null otherwise.
        dateView = dateViewController ? dateViewController->dateViewIfExists() : nullptr;
    }
    const auto foyer = _foyer.sharedFromThis<KSFoyerViewController>();
    // The completion captures this weak pointer, so the closure itself does not keep the cover's
    // controller alive until the fade ends.
    const std::weak_ptr<KSFoyerViewController> weakFoyer = foyer;
    fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        source, timeAlpha, dateAlpha, statusBarAlpha, foyer, dateView, [weakFoyer] {
            const auto foyer = weakFoyer.lock();
            if (!foyer) {
                return;
            }
            const auto& dateViewController = foyer->dateViewController();
            if (const auto date = dateViewController ? dateViewController->dateViewIfExists() : nullptr) {
                // Time may have passed while the fade ran, so a date view that exists by now is
                // set to the current time.
                date->setDate(KSShellServices::current().base().dateTimeController()->currentDate());
            }
            KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
                false, kFadeInOrientationLockReason);
            KSTracePoint(kFadeInCompletionTraceCode);
            KSTracePoint(kFadeInEndTraceCode);
            // Runs after the lock is released, so the cover settles its appearance once the fade
            // no longer holds anything.
            foyer->compositor().updateActiveAppearanceForReason("FadeIn");
        });
}
