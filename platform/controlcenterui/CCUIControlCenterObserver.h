#pragma once

// Hears the control centre come and go. Every operation is optional.
class CCUIControlCenterObserver {
public:
    virtual ~CCUIControlCenterObserver() = default;

    virtual void controlCenterWillPresent() {}
    virtual void controlCenterDidDismiss() {}
    virtual void controlCenterWillBeginTransition() {}
    virtual void controlCenterDidFinishTransition() {}
    // A finishing swipe or dismissal is about to settle the panel open or closed.
    virtual void controlCenterWillFinishTransitionOpenWithDuration(bool /*open*/, double /*duration*/) {}
};
