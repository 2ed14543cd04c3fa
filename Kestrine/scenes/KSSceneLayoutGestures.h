#pragma once

#include <cstdint>
#include <memory>

class TKGestureRecognizer;
class TKView;

// The gestures that change the main display's side-by-side layout, as its
// layout view controller asks them: their tabs installed in its adornment
// view, whether one of them is under way, their grabbers put away.
// Multitasking's KSMainDisplaySceneLayoutGestureManager implements it, made
// for the controller through the scenes' providers (KSSceneProviders.h).
// Main thread only.
class KSSceneLayoutGestures {
public:
    virtual ~KSSceneLayoutGestures() = default;

    // The side-application tongue with colour style 0, the side-switcher tongue with 1.
    virtual void installAccessoriesInView(const std::shared_ptr<TKView>& view) = 0;
    // true when either tab was showing.
    virtual bool dismissGrabbersWithStyleAnimated(std::int64_t style, bool animated) = 0;
    virtual std::shared_ptr<TKGestureRecognizer> sideSwitcherRevealGesture() const = 0;
    virtual bool anyLayoutGestureActive() const = 0;
    virtual bool anyLayoutGestureWaitingToComplete() const = 0;
    virtual bool sideSwitcherRevealGestureActive() const = 0;
};
