#include "lock/KSLockScreenViewControllerBase.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "workspace/KSLockScreenActionContext.h"

#include "alerts/KSAlertDelegate.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "backlight/VolumeControl.h"
#include "base/KSTracePointSink.h"
#include "homescreen/KSIconListView.h"
#include "lock/KSBiometricEventLogger.h"
#include "lock/KSEventObserverRegistry.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "sillwork/SWMutableAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSSEventObserver.h"
#include "welkin/WKSDisplayLayoutElement.h"

void KSLockScreenViewControllerBase::setPasscodeLockVisibleAnimatedCompletion(bool, bool, Completion completion) {
    if (completion) {
        completion();
    }
}

bool KSLockScreenViewControllerBase::canUIUnlockFromSource(KSUnlockSource) const {
    return true;
}

bool KSLockScreenViewControllerBase::canBeDeactivatedForUIUnlockFromSource(KSUnlockSource) const {
    return true;
}

namespace {
// Posted (no object) whenever a lock-screen controller comes on screen.
constexpr std::string_view kKSAwayViewActivatedNotification = "KSAwayViewActivatedNotification";
constexpr std::uint32_t kTracePointWillAnimateDeactivation = 0x2B840324;
} // namespace

void KSLockScreenViewControllerBase::activate() {
    KSAlert::activate();
    const auto center = NotificationCenter::defaultCenter();
    center->post(std::string(kKSAwayViewActivatedNotification));
    // The lock manager locks the UI on this when it did not bring the lock screen up itself.
    center->post(std::string(kKSLockScreenExternalPartyWantsUILockNotification));
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (backlight && backlight->screenIsOn()) {
        backlight->resetLockScreenIdleTimer();
        setInScreenOffMode(false);
    }
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists()) {
        alertItems->convertUnlockedAlertsToLockedAlerts();
    }
}

void KSLockScreenViewControllerBase::finishUIUnlockFromSource(KSUnlockSource) {
    // The action waiting for this unlock runs once, now that the lock screen goes.
    if (const auto context = _customLockScreenActionContext()) {
        setCustomLockScreenActionContext(nullptr);
        if (context->action()) {
            context->action()();
        }
    }
}

void KSLockScreenViewControllerBase::deactivate() {
    KSAlert::deactivate();
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    if (backlight) {
        if (KSWorkspaceActiveAlert() &&
            backlight->shouldTurnOnScreenForBacklightSource(KSBacklightChangeSourceFullScreenAlert)) {
            if (!backlight->screenIsOn()) {
                updateOrientationForUndim();
            }
            backlight->turnOnScreenFullyWithBacklightSource(KSBacklightChangeSourceFullScreenAlert);
        }
        backlight->cancelLockScreenIdleTimer();
        backlight->resetIdleTimer();
    }
    if (boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly)) {
        return;
    }
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockManager && !lockManager->isUILocked() &&
        boolForDeactivationSetting(kKSDeactivationSettingAlertAnimateOthersResumption)) {
        return;
    }
    prepareForExternalUIUnlock();
    NotificationCenter::defaultCenter()->post(std::string(kKSLockScreenExternalPartyWantsUIUnlockNotification));
    if (const auto statusBar = KSShellServices::current().statusBar().mainStatusBarStateProviderIfExists()) {
        statusBar->enableTime(true);
    }
}

void KSLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(bool screenOff, bool) {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    const auto registry = KSShellServices::current().lock().eventObserverRegistry();
    const auto center = NotificationCenter::defaultCenter();
    if (!screenOff) {
        if (backlight) {
            backlight->setBacklightFactorPending(1.0F);
        }
        registry->setValueForState(false, KSSEventObserverStateDimmedForLock);
        registry->postEventToInterestedObservers(KSSEventObserverEventUndimmed);
        center->post(std::string(KSLockScreenUndimmedNotification));
        return;
    }
    if (backlight) {
        backlight->setBacklightFactorPending(0.0F);
        backlight->cancelLockScreenIdleTimer();
    }
    KSShellServices::current().backlight().volumeControl()->hideVolumeHUDIfVisible();
    registry->setValueForState(true, KSSEventObserverStateDimmedForLock);
    registry->postEventToInterestedObservers(KSSEventObserverEventDimmed);
    center->post(std::string(KSAwayViewDimmedNotification));
    center->post(std::string(KSLockScreenDimmedNotification));
    const auto& host = KSShellServices::current().workspace().interfaceOrientationHost();
    if (host) {
        host->setWantsOrientationEvents(false, "Is in screen off mode");
    }
    setOrientationChangedEventsEnabled(false);
    if (host) {
        host->updateOrientationDetectionSettings();
    }
}

void KSLockScreenViewControllerBase::willBeginDeactivationForTransitionToAppsAnimated(bool animated) {
    if (!animated) {
        return;
    }
    KSTracePoint(kTracePointWillAnimateDeactivation);
    NotificationCenter::defaultCenter()->post(std::string(KSLockScreenWillAnimateDeactivationNotification),
                                              sharedFromThis<KSAlert>());
}

void KSLockScreenViewControllerBase::updateOrientationForUndim() {
    const auto& orientation = KSShellServices::current().workspace().interfaceOrientationHost();
    const auto& windows = KSShellServices::current().base().windowHost();
    if (!orientation || !windows) {
        return;
    }
    constexpr std::string_view kLogMessage = "Lock screen is undimming";
    if (KSHomeScreenRotationStyle() != 0) {
        orientation->setWantsOrientationEvents(true, std::string(kLogMessage));
        setOrientationChangedEventsEnabled(true);
        orientation->updateOrientationDetectionSettings();
    }
    const std::string reason = "KSLockScreenTransientActiveInterfaceOrientationForUndimReason";
    windows->pushTransientActiveInterfaceOrientationForReason(
        orientation->interfaceOrientationForCurrentDeviceOrientation(), reason);
    orientation->updateNativeOrientation(std::string(kLogMessage));
    windows->popTransientActiveInterfaceOrientationForReason(reason);
}

bool KSLockScreenViewControllerBase::allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const {
    return true;
}

std::string KSLockScreenViewControllerBase::displayLayoutElementIdentifier() const {
    return std::string(WKSDisplayLayoutElementLockScreenIdentifier);
}

bool KSLockScreenViewControllerBase::shouldAutoUnlockForSource(KSUnlockSource) const {
    return false;
}

void KSLockScreenViewControllerBase::prepareForTesselUnlockWithCompletion(Completion completion) {
    if (completion) {
        completion();
    }
}

void KSLockScreenViewControllerBase::setCustomLockScreenActionContext(
    std::shared_ptr<KSLockScreenActionContext> context) {
    if (context != _customContext) {
        _customContext = std::move(context);
    }
}

// --- The lock wallpaper

void KSLockScreenViewControllerBase::viewWillAppear(bool animated) {
    KSAlert::viewWillAppear(animated);
    _showLockWallpaperBehindLockScreen();
}

void KSLockScreenViewControllerBase::viewDidDisappear(bool animated) {
    KSAlert::viewDidDisappear(animated);
    _transitionWallpaperFromLockIfGone();
}

void KSLockScreenViewControllerBase::_showLockWallpaperBehindLockScreen() {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const bool wasLockVariant = wallpaper->variant() == KSWallpaperVariantLockScreen;
    wallpaper->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel - 1);
    wallpaper->setVariant(KSWallpaperVariantLockScreen);
    wallpaper->setLockscreenOnlyWallpaperAlpha(1);
    if (!wasLockVariant) {
        wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(
            KSWallpaperStyleNormal, 0, KSWallpaperVariantLockScreen, nullptr);
    }
}

void KSLockScreenViewControllerBase::_transitionWallpaperFromLockIfGone() {
    const auto manager = KSWorkspaceMainAlertManager();
    if (!manager || !manager->containsAlert(sharedFromThis<KSAlert>())) {
        transitionWallpaperFromLock();
    }
}

void KSLockScreenViewControllerBase::transitionWallpaperFromLock() {
    transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(std::nullopt, true,
                                                                                               nullptr);
}

void KSLockScreenViewControllerBase::_putWallpaperWindowUnderApplications() {
    KSShellServices::current().wallpaper().wallpaperController()->setWindowLevel(TKWindowLevelNormal - 3);
    if (const auto delegate = alertDelegate()) {
        delegate->alertWantsToForceWallpaperTunnelUpdate(sharedFromThis<KSAlert>());
    }
}

void KSLockScreenViewControllerBase::transitionWallpaperFromLockWithOptionalOutTimingFunctionAdjustWindowLevelCompletionHandler(
    std::optional<SWTimingFunction> outTimingFunction, bool adjustWindowLevel, Completion completion) {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    if (adjustWindowLevel) {
        _putWallpaperWindowUnderApplications();
    }
    if (wallpaper->variant() != KSWallpaperVariantLockScreen) {
        if (completion) {
            completion();
        }
        return;
    }
    std::shared_ptr<SWUIAnimationFactory> inFactory;
    std::shared_ptr<SWUIAnimationFactory> outFactory;
    if (flagForDeactivationSetting(kKSDeactivationSettingAlertDeactivatingLockScreenInBackground) !=
        SWSettingFlagYes) {
        const auto settings =
            KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
        inFactory = SWUIAnimationFactory::factoryWithSettings(
            settings->unlockWallpaperInSettings()->SWAnimationSettings());
        auto outSettings = settings->unlockWallpaperOutSettings()->SWAnimationSettings();
        if (outTimingFunction) {
            const auto timed = outSettings->mutableCopy();
            timed->setTimingFunction(outTimingFunction);
            outSettings = timed;
        }
        outFactory = SWUIAnimationFactory::factoryWithSettings(outSettings);
    }
    wallpaper->setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        KSWallpaperVariantHomeScreen, outFactory, inFactory, [completion = std::move(completion)](bool) {
            KSShellServices::current().wallpaper().wallpaperController()->setLockscreenOnlyWallpaperAlpha(1);
            if (completion) {
                completion();
            }
        });
}
