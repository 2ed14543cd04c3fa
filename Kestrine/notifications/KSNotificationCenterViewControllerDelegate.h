#pragma once

#include <functional>

// What the notification centre's sheet asks its controller during a show or hide.
class KSNotificationCenterViewControllerDelegate {
public:
    virtual ~KSNotificationCenterViewControllerDelegate() = default;

    virtual bool shouldClipContentView() const = 0;
    // Whether the current show or hide may stop at the search field.
    virtual bool shouldAllowPartialPulldownForCurrentTransition() const = 0;
    // Whether the search header stays at the top of the screen while the sheet moves.
    virtual bool shouldPinViewsForPartialPulldown() const = 0;
    virtual void dismissPartialPulldownQuesaAnimatedCompletion(bool animated,
                                                               std::function<void()> completion) = 0;
};
