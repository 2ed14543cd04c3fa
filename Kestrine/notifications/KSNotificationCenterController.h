#pragma once

#include "banners/KSBulletinWindowClient.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class KSNotificationCenterViewController;

inline constexpr std::string_view KSNotificationCenterControllerWillPresentNotification =
    "KSNotificationCenterControllerWillPresent";
inline constexpr std::string_view KSNotificationCenterControllerDidPresentNotification =
    "KSNotificationCenterControllerDidPresent";
inline constexpr std::string_view KSNotificationCenterControllerMayDismissNotification =
    "KSNotificationCenterControllerMayDismiss";
inline constexpr std::string_view KSNotificationCenterControllerWillDismissNotification =
    "KSNotificationCenterControllerWillDismiss";
inline constexpr std::string_view KSNotificationCenterControllerDidDismissNotification =
    "KSNotificationCenterControllerDidDismissNotification";
// System-wide, when the sheet has come down.
inline constexpr std::string_view KSNotificationCenterDidPresentSystemNotification = "KSNotificationCenterDidPresent";

// The pull-down notification centre: the sheet that comes down from the top
// of the screen into the bulletin window and goes back up. While it is up or
// moving it is a key client of the bulletin window; while it moves it holds
// the window busy, and the window swallows touches. Locking the UI with the
// screen on pushes it up; the screen going dark takes it away at once. A
// registry singleton; main thread only.
class KSNotificationCenterController final : public Object, public KSBulletinWindowClient {
public:
    static std::shared_ptr<KSNotificationCenterController> sharedInstance();
    static std::shared_ptr<KSNotificationCenterController> sharedInstanceIfExists();

    static constexpr double kTransitionAnimationDuration = 0.35;
    static constexpr std::string_view kBusyForHideShowListReason = "KSNotificationCenterControllerBusyForHideShowList";
    static constexpr std::string_view kPresentEventName = "Present Notification Center";

    // 0 no transition, 1 presenting, 2 dismissing.
    std::int64_t transitionState() const { return _transitionState; }
    // 0 hidden, 1 only the grabber tab, 2 presented.
    std::int64_t presentedState() const { return _presentedState; }
    bool isTransitioning() const { return _transitionState != 0; }
    bool isVisible() const { return _transitionState != 0 || _presentedState > 0; }
    bool isGrabberEnabled() const { return _grabberEnabled; }
    bool isGrabberVisible() const { return _grabberEnabled && _presentedState == 1; }
    const std::shared_ptr<KSNotificationCenterViewController>& viewController() const { return _viewController; }

    // Through the workspace event queue, under a queue lock of the same name
    // ("Present Notification Center"), so that later workspace events wait.
    void presentAnimated(bool animated);
    // Brings the sheet down; the completion runs once it is down (at once
    // when it already is). Refused while it moves.
    void presentAnimatedCompletion(bool animated, std::function<void()> completion);
    // Takes the sheet up; the completion runs once it is gone (at once when
    // nothing is up). Refused while it is being taken up.
    void dismissAnimated(bool animated) { dismissAnimatedCompletion(animated, nullptr); }
    void dismissAnimatedCompletion(bool animated, std::function<void()> completion);
    // A home-button press: takes a visible sheet up and answers YES.
    bool handleMenuButtonTap();

    bool requiresKeyWindow() const override { return true; }

    KSNotificationCenterController() = default;

private:
    void _observeShellEvents();
    void _setupForPresentation();
    void _setupForViewPresentation();
    void _setupForDismissal();
    void _cleanupAfterTransition(bool finished);
    void _animateSheet(bool animated, bool down, std::function<void()> completion);
    void _setViewUserInteractionEnabled(bool enabled);
    void _registerNotificationCenterBulletinWindowClient();
    void _unregisterNotificationCenterBulletinWindowClient();
    void _handleBacklightFadeFinished();
    void _handleUIDidLock();

    std::shared_ptr<KSNotificationCenterViewController> _viewController;
    std::int64_t _transitionState = 0;
    std::int64_t _presentedState = 0;
    bool _grabberEnabled = false;
    bool _isBulletinWindowClient = false;
};
