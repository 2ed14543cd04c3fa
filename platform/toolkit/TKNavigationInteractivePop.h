#pragma once

#include "toolkit/TKPanGestureRecognizer.h"

#include <memory>

class TKNavigationController;

// The navigation controller's back gesture: a finger that goes down near the
// leading edge of its view and moves towards the trailing edge, more across
// than up or down, while the stack holds more than its root. As it moves, the
// top view controller's view follows it off and the one below shows under it;
// both stay in their appearance transitions until the finger lifts. Past half
// the width, or flicked towards the trailing edge, the pop completes; else it
// is cancelled and the top comes back. Main thread.
class TKInteractivePopGestureRecognizer final : public TKPanGestureRecognizer {
public:
    static constexpr double kEdgeRegionSize = 20;
    // Points per second towards the trailing edge that complete the pop however short the drag.
    static constexpr double kCompletingVelocity = 300;

    explicit TKInteractivePopGestureRecognizer(const std::shared_ptr<TKNavigationController>& navigationController);

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    bool canBeginWithTranslationInWindow(const Point& translation) override;
    void reset() override;

private:
    void _handle();

    std::weak_ptr<TKNavigationController> _navigationController;
    bool _startedAtLeadingEdge = false;
};
