#pragma once

#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

// What the older lock screen view and its collaborators share: the one
// requester rule every hidden element follows, and placement on the pixel grid.
namespace KSLockScreenViewSupport {

using RequesterSet = std::set<std::string>;

// The tolerance of the view's float comparisons (a float's epsilon).
inline constexpr double kEpsilon = 1.1920928955078125e-07;

inline bool isNearZero(double value) {
    return std::fabs(value) < kEpsilon;
}

// Hide writes alpha 0; the show that empties the set writes the shown alpha.
// Answers whether `apply` ran.
inline bool applyHiddenForRequester(RequesterSet& set, bool hidden, const std::string& requester,
                                    const std::function<void(bool hidden)>& apply) {
    if (hidden) {
        set.insert(requester);
        apply(true);
        return true;
    }
    if (set.erase(requester) == 0 || !set.empty())
        return false;
    apply(false);
    return true;
}

inline void setViewAlphaHidden(const std::shared_ptr<TKView>& view, bool hidden, double shownAlpha = 1) {
    if (view)
        view->setAlpha(hidden ? 0 : shownAlpha);
}

inline double alignToPixels(double value) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

// Centred horizontally in `bounds`, on the pixel grid.
inline Rect centeredHorizontally(Rect frame, const Rect& bounds) {
    frame.origin.x = alignToPixels(bounds.origin.x + (bounds.size.width - frame.size.width) / 2);
    frame.origin.y = alignToPixels(frame.origin.y);
    return frame;
}

} // namespace KSLockScreenViewSupport
