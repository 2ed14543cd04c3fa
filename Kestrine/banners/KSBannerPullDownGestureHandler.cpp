/*
 * Follows a drag that opens a banner to its full height or pushes it away. Began and changed
 * events feed displacements to the delegate; lifting, cancelling or reaching the top edge starts a
 * settling animation that feeds its values through the same update path. When settling completes,
 * the busy reason is released and a banner that was sent away is dismissed. Invalidation can cut
 * this short at any point, so completion and release each guard against running twice.
 */
#include "banners/KSBannerPullDownGestureHandler.h"

#include "banners/KSBannerContextView.h"
#include "banners/KSBannerController.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"

#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKGestureRecognizer.h"

#include <utility>

namespace {

constexpr auto kBegan = static_cast<std::int64_t>(TKGestureRecognizerState::Began);
constexpr auto kChanged = static_cast<std::int64_t>(TKGestureRecognizerState::Changed);
constexpr auto kEnded = static_cast<std::int64_t>(TKGestureRecognizerState::Ended);
constexpr auto kCancelled = static_cast<std::int64_t>(TKGestureRecognizerState::Cancelled);
// Slower than this upward, a banner below its start still opens.
constexpr double kOpenVelocityThreshold = -100;
constexpr double kBoundaryPull = 0.01;
constexpr std::int64_t kDismissReasonUser = 1;

} // namespace

// Drops the busy reason even if the drag never finished, so the window isn't left busy by a
// handler that is gone.
KSBannerPullDownGestureHandler::~KSBannerPullDownGestureHandler() { invalidate(); }

bool KSBannerPullDownGestureHandler::handleGestureTypeStateLocationDisplacementVelocity(
    std::int64_t, std::int64_t state, const Point& location, double displacement, double velocity) {
    if (state == kEnded || state == kCancelled) {
        _finishWithDisplacementVelocity(displacement, velocity);
        return true;
    }
    if (state != kBegan && state != kChanged) {
        return false;
    }
    if (state == kBegan) {
        const auto banner = bannerView();
        // Fixed for the whole drag, because displacements count from where the finger started: an
        // open banner starts one pull distance lower than a closed one.
        _startedPulledDown = banner && banner->isPulledDown();
        KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(true, kBusyReason);
        _holdsBusyReason = true;
    }
    // A finger that reaches the top edge while moving up ends the drag.
    if (location.y < 1 && velocity < 0) {
        _finishWithDisplacementVelocity(displacement, velocity);
        return true;
    }
    _updateWithDisplacementVelocity(displacement, velocity);
    return false;
}

double KSBannerPullDownGestureHandler::_pullDistance() const {
    const auto banner = bannerView();
    return banner ? banner->maximumHeight() - banner->minimumHeight() : 0;
}

void KSBannerPullDownGestureHandler::_updateWithDisplacementVelocity(double displacement, double) {
    const double pullDistance = _pullDistance();
    // Once the banner has opened during this drag, smaller displacements are counted from the open
    // position. With heights 60 and 200 the pull distance is 140, so 100 becomes -40.
    if (!_startedPulledDown && _pulledDown && displacement < pullDistance) {
        displacement -= pullDistance;
    }
    if (displacement > 0 && _startedPulledDown) {
        displacement += pullDistance;
    }
    if (const auto delegate = this->delegate()) {
        delegate->handlerPulledBannerByDisplacement(*this, displacement);
    }
    // Checked after the delegate has moved the banner, so a newly opened banner affects the next
    // update, not this one. The flag stays set from then on.
    if (const auto banner = bannerView(); banner && banner->isPulledDown()) {
        _pulledDown = true;
    }
}

void KSBannerPullDownGestureHandler::_finishWithDisplacementVelocity(double displacement, double velocity) {
    if (_animation) {
        _animation->invalidate();
        _animation = nullptr;
    }
    // Any downward speed opens. At -50 a displacement of 20 still opens, but 0 sends the banner
    // away.
    const bool show = velocity > 0 || (velocity > kOpenVelocityThreshold && displacement > 0);
    const auto banner = bannerView();
    const double pullDistance = _pullDistance();
    double target = show ? pullDistance : -(banner ? banner->minimumHeight() : 0);
    // With heights 60 and 200, targets are 140 or -60 from closed, and 0 or -200 from open.
    if (_startedPulledDown) {
        target -= pullDistance;
    }
    auto animation = std::make_shared<TKDynamicValueAnimation>(displacement, target, velocity, kBoundaryPull, 0, 1);
    if (show) {
        animation->setUpperBoundary(target);
    } else {
        animation->setLowerBoundary(target);
    }
    _animation = animation;
    // Weak, so a running animation does not keep the handler alive and late callbacks do nothing.
    const std::weak_ptr<KSBannerPullDownGestureHandler> weakSelf = sharedFromThis<KSBannerPullDownGestureHandler>();
    animation->runWithValueApplierCompletion(
        [weakSelf](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_updateWithDisplacementVelocity(value, 0);
            }
        },
        [weakSelf, show](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_settlingDidComplete(show);
            }
        });
}

void KSBannerPullDownGestureHandler::_settlingDidComplete(bool show) {
    if (_completed) {
        return;
    }
    _completed = true;
    _animation = nullptr;
    _releaseBusyReason();
    if (!show && !_invalidated) {
        if (const auto controller = bannerController()) {
            // Not animated, since settling has already moved the banner away.
            controller->dismissBannerWithAnimationReasonForceEvenIfBusy(false, kDismissReasonUser, true);
        }
    }
}

void KSBannerPullDownGestureHandler::invalidate() {
    if (_invalidated) {
        return;
    }
    // Set before the animation is stopped, so a completion triggered by stopping it cannot dismiss
    // the banner.
    _invalidated = true;
    if (_animation) {
        const auto animation = std::exchange(_animation, nullptr);
        animation->invalidate();
    }
    _releaseBusyReason();
}

void KSBannerPullDownGestureHandler::_releaseBusyReason() {
    // Clearing the flag first makes the release happen once per hold, whether settling or
    // invalidation gets here first.
    if (!std::exchange(_holdsBusyReason, false)) {
        return;
    }
    if (const auto windowController = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        windowController->setBusyForReason(false, kBusyReason);
    }
}
