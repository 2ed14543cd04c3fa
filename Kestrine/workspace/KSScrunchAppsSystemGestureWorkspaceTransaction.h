#pragma once

#include "animations/KSUIAnimationControllerObserver.h"
#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "graphics/InterfaceOrientation.h"

#include <functional>
#include <memory>
#include <string_view>

class KSUIAnimationZoomDownApp;
class TKApplicationSceneDeactivationAssertion;

// The pinch that sends the application in front home, as it happens: the
// application zooms down step by step as the fingers close (never quite to
// the end while they are down), and the release decides whether it goes home
// (the request's layout change is then carried out as a child and the home
// screen's icons fly back) or springs back where it was. While it runs the
// interface orientation is held and the applications stay resigned from
// active; from the release to the end of the animation touches are ignored.
// Made by the home UI root for its "KSScrunchAppGesture" request and fed the
// recognizer's later states. Main thread only.
class KSScrunchAppsSystemGestureWorkspaceTransaction final : public KSSystemGestureWorkspaceTransaction,
                                                             public KSUIAnimationControllerObserver {
public:
    static constexpr std::string_view kTrackingGestureMilestone = "trackingGesture";
    static constexpr std::string_view kAnimationFinishedMilestone = "animationFinished";
    static constexpr std::string_view kUnscatterIconsMilestone = "UnscatterIcons";
    static constexpr std::string_view kOrientationLockReason = "KSScrunchAppsGestureReason";
    // The step never reaches the end while the fingers are down.
    static constexpr double kMaximumStepWhileTracking = 0.99;
    // How far ahead a release projects the pinch.
    static constexpr double kProjectionInterval = 3.0;

    explicit KSScrunchAppsSystemGestureWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    // Released while still ignoring touches: a programming error.
    ~KSScrunchAppsSystemGestureWorkspaceTransaction() override;

    // A recognizer that reports its beginning here is a programming error.
    void systemGestureStateChanged(TKGestureRecognizer& recognizer) override;
    const std::shared_ptr<KSUIAnimationZoomDownApp>& animationController() const { return _animationController; }
    bool isIgnoringEvents() const { return _ignoringEvents; }

    // --- KSUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<KSUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _setupAnimation() override;
    void _beginAnimation() override;
    void _finishWithCompletionType(std::int64_t completionType) override;

private:
    void _suspendGestureChanged(double percentage);
    void _suspendGestureEndedWithCompletionType(std::int64_t completionType);
    void _suspendGestureCancelled();
    void _ignoreEvents();
    void _resumeEventsIfNecessary();
    void _lockOrientation(TKInterfaceOrientation orientation);
    void _unlockOrientation();
    void _executeUnscatterWithCompletion(std::function<void(bool)> completion);

    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSUIAnimationZoomDownApp> _animationController;
    bool _ignoringEvents = false;
};
