#include "legacylock/KSLockScreenEmergencyCallViewController.h"

#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "wallpaper/KSWallpaperStyle.h"

#include "foundation/Logger.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKBackdropViewSettings.h"

void KSLockScreenEmergencyCallViewController::requestEmergencyCallControllerWithCompletion(
    RequestCompletion completion) {
    requestHostWithFactoryCompletion(
        [] { return std::make_shared<KSLockScreenEmergencyCallViewController>(); },
        [completion = std::move(completion)](std::shared_ptr<KSUIEmergencyCallHostViewController> host) {
            completion(std::static_pointer_cast<KSLockScreenEmergencyCallViewController>(std::move(host)));
        });
}

void KSLockScreenEmergencyCallViewController::dismiss() {
    if (const auto delegate = _delegate.lock()) {
        delegate->dismissEmergencyCallViewController(*this);
        return;
    }
    if (const auto lockScreen = KSShellServices::current().lock().lockScreenManager()->lockScreenViewController())
        lockScreen->exitEmergencyDialerAnimated(true);
}

void KSLockScreenEmergencyCallViewController::viewServiceDidTerminateWithError(
    const std::optional<std::string>& error) {
    KSLogCommon().info("View Service terminated with error: %@ -> %@", description(), error.value_or("(null)"));
    if (const auto delegate = _delegate.lock()) {
        delegate->emergencyCallViewControllerDidExitWithError(*this, error);
        return;
    }
    // Only the older lock screen hosts a dialer without a delegate.
    if (const auto legacy = std::dynamic_pointer_cast<KSLockScreenViewController>(
            KSShellServices::current().lock().lockScreenManager()->lockScreenViewController()))
        legacy->emergencyDialerExitedWithError(error);
}

std::int64_t KSLockScreenEmergencyCallViewController::_wallpaperStyleFromBackgroundStyle(std::int64_t style) {
    return KSWallpaperBlurOnlyStyleForStyle(KSWallpaperStyleForBackgroundStyle(style));
}

std::shared_ptr<const TKColor> KSLockScreenEmergencyCallViewController::tintColorForBackgroundStyle(
    std::int64_t style, double* outBlurRadius) const {
    const std::int64_t backdropStyle =
        KSWallpaperBackdropParametersForStyle(_wallpaperStyleFromBackgroundStyle(style), nullptr).styleCode;
    const auto settings = TKBackdropViewSettings::settingsForPrivateStyle(backdropStyle);
    if (outBlurRadius)
        *outBlurRadius = settings->blurRadius;
    return settings->combinedTintColor();
}
