/*
 * Keeps a window turned to the host's active orientation while it is shown, and lets touches
 * through its empty areas when asked to. Showing the window turns it at once and registers it as
 * an observer; each later change comes back through the observer call, which settles the duration
 * and passes it to the same private update. That update reads the orientation from the window
 * host, so without a host nothing turns.
 */
#include "base/KSActiveInterfaceOrientationFollowingWindow.h"

#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKViewController.h"

#include <cmath>

namespace {

// Portrait is the zero, and so is any value not named here; the two landscapes sit a quarter turn
// to either side of it.
int degreesOf(TKInterfaceOrientation orientation) {
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        return 180;
    case TKInterfaceOrientation::LandscapeRight:
        return 90;
    case TKInterfaceOrientation::LandscapeLeft:
        return -90;
    default:
        return 0;
    }
}

// The signed turn from one orientation to another: 0, 90, -90 or 180 degrees.
int rotationDegrees(TKInterfaceOrientation from, TKInterfaceOrientation to) {
    // Differences run from -270 to 270, and the branches below take the short way round: landscape
    // left to upside down is 180 - (-90) = 270, which becomes -90. Upside down to portrait stays
    // -180, so the caller compares the magnitude.
    int degrees = (degreesOf(to) - degreesOf(from)) % 360;
    if (degrees > 180) {
        degrees -= 360;
    } else if (degrees < -180) {
        degrees += 360;
    }
    return degrees;
}

} // namespace

std::shared_ptr<TKView> KSActiveInterfaceOrientationFollowingWindow::hitTestWithEvent(
    const Point& point, const std::shared_ptr<TKEvent>& event) {
    // The base class picks the view first; only its answer is filtered here.
    auto hit = KSSecureWindow::hitTestWithEvent(point, event);
    if (!_passesTouchesThrough || !hit) {
        return hit;
    }
    // The cast gives null for a missing or different root, and isViewLoaded is checked before
    // view() is called.
    const auto root = std::dynamic_pointer_cast<TKViewController>(rootViewController());
    const bool rootView = root && root->isViewLoaded() && hit == root->view();
    // The window itself and the root's full view count as empty space; a hit on anything deeper is
    // kept.
    return hit.get() == this || rootView ? nullptr : hit;
}

void KSActiveInterfaceOrientationFollowingWindow::setHidden(bool hidden) {
    KSSecureWindow::setHidden(hidden);
    const auto& host = KSShellServices::current().base().windowHost();
    if (!host) {
        return;
    }
    // Without this removal the window would go on turning while hidden.
    if (hidden) {
        host->removeActiveOrientationObserver(this);
        return;
    }
    // Duration 0 puts the content in place without a visible turn, before any change can be
    // observed.
    _updateInterfaceOrientationToCurrentActiveInterfaceOrientationWithDuration(0);
    // Needs the window to be owned by a shared pointer already.
    host->addActiveOrientationObserver(sharedFromThis<KSActiveInterfaceOrientationFollowingWindow>());
}

void KSActiveInterfaceOrientationFollowingWindow::
    activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) {
    KSLogCommon().info("Attempting to rotate active interface orientation following window (%@) to orientation: "
                       "%d from orientation %d.",
                       description(), static_cast<int>(orientation), static_cast<int>(fromOrientation));
    const auto& host = KSShellServices::current().base().windowHost();
    // Only a half turn (180) exceeds 90. With a host duration of 0.4, a half turn given 0.8 takes
    // 0.4, while one given 0.3 is left alone.
    if (std::abs(rotationDegrees(fromOrientation, orientation)) > 90 && host &&
        duration > host->windowRotationDuration()) {
        duration /= 2;
    }
    // The orientation passed in serves the log and the duration only; the update asks the host
    // again for its target.
    _updateInterfaceOrientationToCurrentActiveInterfaceOrientationWithDuration(duration);
}

void KSActiveInterfaceOrientationFollowingWindow::_updateInterfaceOrientationToCurrentActiveInterfaceOrientationWithDuration(
    double duration) {
    const auto& host = KSShellServices::current().base().windowHost();
    if (!host) {
        return;
    }
    const TKInterfaceOrientation orientation = host->activeInterfaceOrientation();
    KSLogCommon().info("Really rotating active interface orientation following window (%@) to orientation: %d.",
                       description(), static_cast<int>(orientation));
    _setRotatableViewOrientationDurationForce(orientation, duration, true);
}
