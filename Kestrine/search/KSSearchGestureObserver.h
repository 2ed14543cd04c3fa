#pragma once

class KSSearchGesture;

// Hears how far search is pulled down over the home screen, and when a pull
// starts, completes or is reset.
class KSSearchGestureObserver {
public:
    virtual ~KSSearchGestureObserver() = default;

    // 0 at rest, 1 with search fully shown.
    virtual void searchGestureChangedPercentComplete(KSSearchGesture& gesture, double percentComplete) = 0;
    // `showing`: the movement starts from the hidden side.
    virtual void searchGestureStartedShowing(KSSearchGesture&, bool showing) { (void)showing; }
    virtual void searchGestureCompletedShowing(KSSearchGesture&, bool showing) { (void)showing; }
    virtual void searchGestureResetAnimated(KSSearchGesture&, bool animated) { (void)animated; }
};
