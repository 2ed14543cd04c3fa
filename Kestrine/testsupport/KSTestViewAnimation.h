#pragma once

#include "dispatch/RunLoop.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <functional>
#include <string>

// Whether `change`, made to the view's layer inside a view animation, animates
// the property `key` while another property changed beside it (the border
// width) jumps: the view lets that key, and only it, animate. The animation
// runs out on the virtual clock before the answer returns.
inline bool KSTestViewAnimationAnimatesOnly(TKView& view, const std::string& key,
                                            const std::function<void()>& change) {
    TKView::animateWithDurationAnimations(0.3, [&] {
        change();
        view.layer()->setBorderWidth(2);
    });
    const bool animates = view.layer()->animationForKey(key) != nullptr;
    const bool alone = view.layer()->animationForKey("borderWidth") == nullptr;
    RunLoop::advance(0.5);
    return animates && alone;
}
