#pragma once

#include <functional>
#include <memory>

class TKWindow;

// What the main workspace, and the lock screen through it, ask of the
// notification centre and the banners.
// The notifications area implements it (`KSNotificationCenterWorkspaceProvider`)
// and the shell hands it to the workspace as it makes it. Main thread only.
class KSNotificationsWorkspaceProvider {
public:
    virtual ~KSNotificationsWorkspaceProvider() = default;

    // The notification centre is made and visible.
    virtual bool isNotificationCenterVisible() const = 0;
    // The same, making the notification centre when it is not made yet.
    virtual bool isNotificationCenterVisibleOnceMade() = 0;
    // The notification centre comes down, animated (made when it is not yet).
    virtual void presentNotificationCenter() = 0;
    // The notification centre, when made and visible, goes up, animated.
    virtual void dismissNotificationCenterIfVisible() = 0;
    // The notification centre, when made, is told to go up (animated or not).
    virtual void dismissNotificationCenterAnimated(bool animated) = 0;
    // The notification centre's window while it is made and visible; none otherwise.
    virtual std::shared_ptr<TKWindow> visibleNotificationCenterWindow() const = 0;
    // The time the notification centre takes to come down or go up, animated.
    virtual double notificationCenterTransitionDuration() const = 0;
    // The notification centre goes up, animated, from where its sheet stands
    // (made when it is not yet); the stepper hears each move of the sheet's
    // top edge and the completion runs once it is up (at once when nothing is
    // visible).
    virtual void dismissNotificationCenterWithStepper(std::function<void(double)> stepper,
                                                      std::function<void()> completion) = 0;
    // A banner is presented in its long look.
    virtual bool isPresentingBannerInLongLook() const = 0;
    // The banners' window while a banner shows in its long look and is not
    // being dismissed; none otherwise.
    virtual std::shared_ptr<TKWindow> longLookBannerWindow() const = 0;
};
