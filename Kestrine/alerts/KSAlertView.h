#pragma once

#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <memory>

class KSAlert;

// The display view of a full-screen alert: the alert's own view. The alert
// holds its view; the view names its alert weakly (an alert whose view is
// still leaving is kept by its manager), and the manager breaks the pair
// when the alert has left (KSAlert::clearDisplay). Subclasses animate in and
// out and say when they may be taken away. Main thread only.
class KSAlertView : public TKView {
public:
    // Flexible width and height.
    explicit KSAlertView(const Rect& frame);

    std::shared_ptr<KSAlert> alert() const { return _alert.lock(); }
    // On a change, stores the alert and marks the view for redisplay.
    virtual void setAlert(std::shared_ptr<KSAlert> alert);

    // The base is ready at once: it tells the alert alertViewIsReadyToDismiss.
    virtual void dismiss();
    // Run from the alert's appearance callbacks.
    virtual void alertDisplayWillBecomeVisible() {}
    virtual void alertDisplayBecameVisible() {}
    virtual bool isReadyToBeRemovedFromView() const { return true; }
    virtual void setShouldAnimateIn(bool animateIn) { _shouldAnimateIn = animateIn; }
    bool shouldAnimateIn() const { return _shouldAnimateIn; }
    virtual bool isAnimatingOut() const { return false; }
    // The base has the shell turn the mirrored displays with it; subclasses
    // lay themselves out and call it.
    virtual void layoutForInterfaceOrientation(TKInterfaceOrientation orientation);

    // Rotation, passed on by the alert. The base tells the shell that the
    // alert turns, which the shell passes on while the alert is the active one.
    virtual void willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation, TimeInterval duration);
    virtual void willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                   TimeInterval /*duration*/) {
        layoutForInterfaceOrientation(orientation);
    }
    virtual void didRotateFromInterfaceOrientation(TKInterfaceOrientation /*fromOrientation*/) {}

    // The alert window's content frame is animating from `from` to `to`.
    virtual void alertWindowViewControllerResizedFromContentFrameToContentFrame(const Rect& /*from*/,
                                                                                const Rect& /*to*/) {}

private:
    std::weak_ptr<KSAlert> _alert;
    bool _shouldAnimateIn = false;
};
