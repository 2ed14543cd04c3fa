#include "homescreen/KSHomeScreenViewController.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSHomeScreenRotationHost.h"
#include "homescreen/KSHomeScreenView.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "rearward/RWLogCategories.h"

#include <utility>

namespace {

constexpr const char* kMainWindowRotationReason = "MainWindowRotation";
constexpr const char* kTransitioningMessage = "Home Screen is transitioning";

// The home screen turns with the device where its rotation style says so.
bool wantsToolkitRotation() {
    const int style = KSHomeScreenRotationStyle();
    return style == 1 || style == 2;
}

} // namespace

void KSHomeScreenViewController::loadView() {
    setView(std::make_shared<KSHomeScreenView>(Rect{}));
}

TKInterfaceOrientationMask KSHomeScreenViewController::supportedInterfaceOrientations() const {
    return wantsToolkitRotation() ? TKViewController::supportedInterfaceOrientations()
                                  : TKInterfaceOrientationMaskPortrait;
}

bool KSHomeScreenViewController::shouldAutorotate() const {
    if (!wantsToolkitRotation()) {
        return false;
    }
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (icons) {
        // Nor while a folder moves, opens or takes in dropped icons: their
        // frames are worked out for the orientation they started in.
        if (icons->isScrolling() || icons->dragAndDrop().grabbedIcon() || icons->isFolderScrolling() ||
            icons->hasAnimatingFolder() || icons->dragAndDrop().isDroppingIconsInOrOutOfFolder() ||
            icons->isTransitioning()) {
            return false;
        }
        const auto& touched = icons->lastTouchedIcon();
        const auto map = touched ? icons->homescreenIconViewMap() : nullptr;
        const auto touchedView = map ? map->mappedIconViewForIcon(touched) : nullptr;
        if (touchedView && touchedView->isTouchDownInIcon()) {
            return false;
        }
    }
    return _iconRotationPreventionReasons.empty();
}

void KSHomeScreenViewController::setAllowIconRotationForReason(bool allow, const std::string& reason) {
    KS_ASSERT(!reason.empty(), "reason must be valid");
    const bool wasPrevented = !_iconRotationPreventionReasons.empty();
    if (allow) {
        if (_iconRotationPreventionReasons.erase(reason) > 0) {
            RWLogOrientationGlobal().log("Enabling home screen icon rotation for reason: %{public}@", reason);
        }
    } else if (_iconRotationPreventionReasons.insert(reason).second) {
        RWLogOrientationGlobal().log("Disabling home screen icon rotation for reason: %{public}@", reason);
    }
    if (wasPrevented && _iconRotationPreventionReasons.empty()) {
        const bool animated = !std::exchange(_disableAnimationForNextIconRotation, false);
        if (KSWorkspaceIsHomeScreenVisible()) {
            _updateInterfaceOrientationFromActiveInterfaceOrientation(animated);
            RWLogOrientationGlobal().log("Nudging home screen window orientation because icon rotation changed.");
        }
    }
}

void KSHomeScreenViewController::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation /*orientation*/, double /*duration*/, TKInterfaceOrientation /*fromOrientation*/) {
    // The shell hearing of the home screen's own turn does not turn it again.
    if (!_notingOwnTurn) {
        _updateInterfaceOrientationFromActiveInterfaceOrientation(true);
    }
}

void KSHomeScreenViewController::_updateInterfaceOrientationFromActiveInterfaceOrientation(bool animated) {
    const auto rotation = KSShellServices::current().homeScreen().homeScreenRotationHost();
    const auto window = std::dynamic_pointer_cast<KSWindow>(viewIfLoaded() ? viewIfLoaded()->window() : nullptr);
    // The home screen turns with the shell, not with an alert's window over it
    // (the lock screen keeps its own), so that it is already turned when the
    // alert goes.
    const auto active = rotation ? rotation->activeInterfaceOrientationWithoutConsideringAlerts() : std::nullopt;
    if (!active || !window) {
        return;
    }
    const TKInterfaceOrientation orientation = *active;
    if (orientation == window->activeInterfaceOrientation() || window->isInterfaceAutorotationDisabled() ||
        !shouldAutorotate() ||
        !TKInterfaceOrientationMaskContainsInterfaceOrientation(supportedInterfaceOrientations(), orientation)) {
        return;
    }
    _rotateToInterfaceOrientationDuration(orientation, animated ? rotation->windowRotationDuration() : 0);
}

void KSHomeScreenViewController::forceIconInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                      double duration) {
    if (isViewLoaded()) {
        _rotateToInterfaceOrientationDuration(orientation, duration);
    }
}

void KSHomeScreenViewController::_rotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                      double duration) {
    const auto window = std::dynamic_pointer_cast<KSWindow>(view()->window());
    if (!window) {
        return;
    }
    const TKInterfaceOrientation fromOrientation = window->activeInterfaceOrientation();
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (icons) {
        icons->_willRotateToInterfaceOrientationDuration(orientation, duration);
    }
    // The wallpaper hears the turn as the home screen's; it decides itself
    // whether it follows this source (it does not turn twice to one orientation).
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    const auto to = static_cast<std::int64_t>(orientation);
    if (wallpaper) {
        wallpaper->orientationSourceWillRotateToInterfaceOrientationDuration(
            KSWallpaperOrientationSource::KSUIController, to, duration);
    }
    // The screen does not shift down for one hand while it turns.
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        reachability->setReachabilityTemporarilyDisabledForReason(true, kMainWindowRotationReason);
    }
    window->_setRotatableViewOrientationDurationForce(orientation, duration, false);
    // The shell's interface stands as its home screen does: a turn of the home
    // screen alone is the shell's too (unless something holds the shell's
    // orientation still), and the window then takes the shell's orientation.
    if (const auto& rotation = KSShellServices::current().homeScreen().homeScreenRotationHost()) {
        const bool wasNoting = std::exchange(_notingOwnTurn, true);
        rotation->noteInterfaceOrientationChangedDurationLogMessage(orientation, duration, kTransitioningMessage);
        _notingOwnTurn = wasNoting;
    }
    window->setAutorotatesForceUpdateInterfaceOrientation(true, true);
    // The window keeps the screen's frame; its root view turns inside it and
    // takes the turned size, so everything in it lays out for the new orientation.
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [this, orientation, icons, wallpaper, to, duration] {
            if (const auto& rotation = KSShellServices::current().homeScreen().homeScreenRotationHost()) {
                rotation->rotateViewToOrientation(view(), orientation);
            }
            if (wallpaper) {
                wallpaper->orientationSourceWillAnimateRotationToInterfaceOrientationDuration(
                    KSWallpaperOrientationSource::KSUIController, to, duration);
            }
            view()->layoutIfNeeded();
            if (icons) {
                icons->_willAnimateRotationToInterfaceOrientationDuration(orientation, 0);
            }
        },
        [icons, wallpaper, fromOrientation](bool) {
            if (wallpaper) {
                wallpaper->orientationSourceDidRotateFromInterfaceOrientation(
                    KSWallpaperOrientationSource::KSUIController, static_cast<std::int64_t>(fromOrientation));
            }
            if (icons) {
                icons->_didRotateFromInterfaceOrientation(fromOrientation);
            }
            KSShellServices::current().backlight().backlightController()->resetLockScreenIdleTimer();
            if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
                reachability->setReachabilityTemporarilyDisabledForReason(false, kMainWindowRotationReason);
            }
        });
}
