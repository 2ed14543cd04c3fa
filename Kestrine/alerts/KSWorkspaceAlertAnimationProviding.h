#pragma once

#include <functional>

// An alert that animates its own showing and hiding; the workspace's
// transitions then only wait for it. The completion may be called on any
// thread, with whether the animation finished. Main thread only otherwise.
class KSWorkspaceAlertAnimationProviding {
public:
    using Completion = std::function<void(bool finished)>;

    virtual ~KSWorkspaceAlertAnimationProviding() = default;

    virtual void setVisibleAnimatedCompletion(bool visible, bool animated, Completion completion) = 0;
    virtual bool wantsToHandleItsOwnAnimation() const = 0;
    virtual void setWantsToHandleItsOwnAnimation(bool wants) = 0;
};
