/*
 * Surrounds a main-screen transition with holds on the banners, the wallpaper and the motion
 * effects, and releases them at the end. _begin takes the banner and wallpaper holds,
 * __startAnimation dismisses the banner and stills the motion effects, and _cleanupAnimation
 * undoes the holds. Taking and releasing must use the same reason strings, or a hold would stay
 * behind. The providers are looked up anew at each step and may be absent, in which case their
 * part is skipped.
 */
#include "animations/KSUIMainScreenAnimationController.h"

#include "animations/KSAnimationProviders.h"
#include "animations/KSTransitionBanners.h"
#include "animations/KSTransitionHomeScreen.h"
#include "applications/KSActivationSettings.h"
#include "base/KSShellServices.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceApplication.h"

#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKView.h"

#include <algorithm>

namespace {

constexpr std::int64_t kDismissReasonFromBanner = 1;
constexpr std::int64_t kDismissReasonTransition = 3;
// The motion effects are held still for the transition under this reason and
// re-centred over this long as it starts.
constexpr const char* kMotionEffectsSuspensionReason = "Main screen transaction animation";
constexpr TimeInterval kMotionEffectsRecenterDuration = 0.25;

// Takes the first application in the primary role. Without one the list's first entry stands in,
// so the order of the list matters; an empty list gives null.
std::shared_ptr<KSWorkspaceApplication>
primaryOrAny(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications) {
    const auto primary = std::find_if(applications.begin(), applications.end(), [](const auto& application) {
        return application->layoutRole() == KSLayoutRole::Primary;
    });
    if (primary != applications.end()) {
        return *primary;
    }
    return applications.empty() ? nullptr : applications.front();
}

} // namespace

KSUIMainScreenAnimationController::KSUIMainScreenAnimationController(
    std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest)
    : KSUIWorkspaceAnimationController(std::move(transitionRequest)) {}

std::shared_ptr<KSWorkspaceApplication> KSUIMainScreenAnimationController::activatingApp() const {
    return primaryOrAny(activatingApps());
}

std::shared_ptr<KSWorkspaceApplication> KSUIMainScreenAnimationController::deactivatingApp() const {
    return primaryOrAny(deactivatingApps());
}

std::shared_ptr<TKWindow> KSUIMainScreenAnimationController::_getTransitionWindow() const {
    // The home UI is made during start-up; an animation never makes it.
    const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen;
    return homeScreen ? homeScreen->window() : nullptr;
}

void KSUIMainScreenAnimationController::_begin() {
    if (const auto banners = KSAnimationProviders::ofMainWorkspace().banners) {
        banners->setBulletinWindowBusyForReason(true, _animationIdentifier());
    }
    // The banner hold above is taken for every transition, but the wallpaper is held only for one
    // that animates.
    if (_willAnimate()) {
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
        wallpaper->suspendColorSamplingForReason(_animationIdentifier());
        wallpaper->beginRequiringWithReason(_animationIdentifier());
    }
    // Comes last so that the holds are already in place for whatever the base class's begin sets
    // off.
    KSUIWorkspaceAnimationController::_begin();
}

void KSUIMainScreenAnimationController::__startAnimation() {
    // The base class starts first here, the reverse of _begin; the banner and the motion effects
    // follow.
    KSUIWorkspaceAnimationController::__startAnimation();
    if (_shouldDismissBanner()) {
        _dismissBannerAnimated(true);
    }
    if (const auto motionEffects = KSAnimationProviders::ofMainWorkspace().motionEffects) {
        // Suspended before the recentring, so that new motion does not compete with the move back
        // to the centre. The suspension outlasts the 0.25 second animation and ends only in the
        // clean-up.
        motionEffects->suspendForReason(kMotionEffectsSuspensionReason);
        TKView::animateWithDurationAnimations(kMotionEffectsRecenterDuration,
                                             [motionEffects] { motionEffects->recenter(); });
    }
}

void KSUIMainScreenAnimationController::_dismissBannerAnimated(bool animated) {
    const auto application = activatingApp();
    // Without an activating application, as when going to the home screen, the test is false and
    // the reason is 3.
    const bool fromBanner = application && application->boolForActivationSetting(kKSAppActivationSettingFromBanner);
    _dismissBannerForReason(animated, fromBanner ? kDismissReasonFromBanner : kDismissReasonTransition);
    // The presented notification banner is dismissed by a separate call, which takes no reason.
    if (const auto banners = KSAnimationProviders::ofMainWorkspace().banners) {
        banners->dismissPresentedNotificationBannerAnimated(animated);
    }
}

bool KSUIMainScreenAnimationController::_isShowingModalBanner() {
    const auto banners = KSAnimationProviders::ofMainWorkspace().banners;
    // Without a banner provider there is no banner to speak of, so the answer is false.
    return banners && banners->isShowingModalBanner();
}

void KSUIMainScreenAnimationController::_dismissBannerForReason(bool animated, std::int64_t reason) {
    if (const auto banners = KSAnimationProviders::ofMainWorkspace().banners) {
        banners->dismissBannerWithAnimationReason(animated, reason);
    }
}

void KSUIMainScreenAnimationController::_cleanupAnimation() {
    // Runs on every clean-up, even if the transition never reached __startAnimation, where the
    // suspension is taken.
    if (const auto motionEffects = KSAnimationProviders::ofMainWorkspace().motionEffects) {
        motionEffects->endSuspensionForReason(kMotionEffectsSuspensionReason);
    }
    if (const auto banners = KSAnimationProviders::ofMainWorkspace().banners) {
        banners->setBulletinWindowBusyForReason(false, _animationIdentifier());
    }
    // Does nothing in this class; a subclass that overrides it gets a 0.35 second factory, and is
    // called while the wallpaper is still held as required.
    _removeWallpaperAnimationPriorityWithFactory(
        SWUIAnimationFactory::factoryWithDuration(kWallpaperAnimationPriorityRemovalDuration));
    // Given back whether or not begin took them: releasing what is not held changes nothing.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->resumeColorSamplingForReason(_animationIdentifier());
        wallpaper->endRequiringWithReason(_animationIdentifier());
    }
    if (const auto homeScreen = KSAnimationProviders::ofMainWorkspace().homeScreen) {
        homeScreen->clearHighlightedIcon();
    }
}
