/*
 * Decides whether a pan started at one of the wanted screen edges and moved inwards from it. When
 * the first touch goes down, the edges near it are worked out in the interface's orientation,
 * masked with the wanted ones and kept in `_startEdges`; an empty result fails the gesture. Later
 * the begin check reads that mask and compares the movement away from each kept edge with the
 * movement along it. Touch positions start in the screen's fixed portrait space, so both steps
 * turn them by the same orientation hook before edges are compared. Resetting clears the mask for
 * the next gesture.
 */
#include "toolkit/TKScreenEdgePanGestureRecognizer.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"

#include <cmath>

namespace {

// The edges within `band` of `point` in a rectangle of `size` at the origin.
TKRectEdge edgesNear(const Point& point, const Size& size, double band) {
    TKRectEdge edges = TKRectEdgeNone;
    if (point.y <= band) {
        edges |= TKRectEdgeTop;
    }
    if (point.x <= band) {
        edges |= TKRectEdgeLeft;
    }
    // The band is inclusive, and a point beyond the rectangle counts too. At height 667 and band
    // 20, y = 647 is still at the bottom. A corner point gets two edges.
    if (size.height - point.y <= band) {
        edges |= TKRectEdgeBottom;
    }
    if (size.width - point.x <= band) {
        edges |= TKRectEdgeRight;
    }
    return edges;
}

Point toInterface(const Point& screenPoint, const Size& portraitSize, TKInterfaceOrientation orientation) {
    // The rectangle has no size, so its turned origin is the turned point itself; with a size,
    // another corner could become the origin.
    return TKRectFromPortraitToInterfaceOrientation({screenPoint, {0, 0}}, portraitSize, orientation).origin;
}

} // namespace

TKRectEdge TKTouchControllerEdgeFlags(const Point& screenPoint, const Size& portraitScreenSize) {
    return edgesNear(screenPoint, portraitScreenSize, TKTouchControllerEdgeBand);
}

TKRectEdge TKRectEdgesForInterfaceOrientation(TKRectEdge portraitEdges, TKInterfaceOrientation orientation) {
    // Which portrait edge lies along the interface's top, left, bottom and right.
    struct Sides {
        TKRectEdge top, left, bottom, right;
    };
    Sides sides{TKRectEdgeTop, TKRectEdgeLeft, TKRectEdgeBottom, TKRectEdgeRight};
    switch (orientation) {
    case TKInterfaceOrientation::PortraitUpsideDown:
        sides = {TKRectEdgeBottom, TKRectEdgeRight, TKRectEdgeTop, TKRectEdgeLeft};
        break;
    case TKInterfaceOrientation::LandscapeRight:
        // A touch at the portrait right edge is reported as the interface's top here.
        sides = {TKRectEdgeRight, TKRectEdgeTop, TKRectEdgeLeft, TKRectEdgeBottom};
        break;
    case TKInterfaceOrientation::LandscapeLeft:
        sides = {TKRectEdgeLeft, TKRectEdgeBottom, TKRectEdgeRight, TKRectEdgeTop};
        break;
    default:
        break;
    }
    TKRectEdge edges = TKRectEdgeNone;
    if (portraitEdges & sides.top) {
        edges |= TKRectEdgeTop;
    }
    if (portraitEdges & sides.left) {
        edges |= TKRectEdgeLeft;
    }
    if (portraitEdges & sides.bottom) {
        edges |= TKRectEdgeBottom;
    }
    if (portraitEdges & sides.right) {
        edges |= TKRectEdgeRight;
    }
    return edges;
}

Point TKScreenEdgePanGestureRecognizer::_locationForTouch(const std::shared_ptr<TKTouch>& touch) const {
    return touch->_screenLocation();
}

TKInterfaceOrientation TKScreenEdgePanGestureRecognizer::_touchInterfaceOrientation() const {
    const std::shared_ptr<TKWindow> window = referenceWindow();
    return window ? window->interfaceOrientation() : TKInterfaceOrientation::Portrait;
}

void TKScreenEdgePanGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>& event) {
    const bool firstTouch = touchesDown().size() == touches.size();
    TKPanGestureRecognizer::touchesBeganWithEvent(touches, event);
    // Fingers added later still reach the base class but leave the starting edges as the first
    // touch set them.
    if (!firstTouch || touches.empty()) {
        return;
    }
    const std::shared_ptr<TKWindow> window = referenceWindow();
    const std::shared_ptr<TKScreen> screen = window ? window->screen() : nullptr;
    if (!screen) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    const std::shared_ptr<TKTouch>& touch = *touches.begin();
    const Size portraitSize = screen->bounds().size;
    const TKInterfaceOrientation orientation = _touchInterfaceOrientation();
    if (_shouldUsePomaceFlags()) {
        // On this path the band is the fixed controller one, so neither `_regionSize` nor
        // `_locationForTouch` has an effect.
        _startEdges = TKRectEdgesForInterfaceOrientation(
            TKTouchControllerEdgeFlags(touch->_screenLocation(), portraitSize), orientation);
    } else {
        _startEdges = edgesNear(toInterface(_locationForTouch(touch), portraitSize, orientation),
                                TKSizeForInterfaceOrientation(portraitSize, orientation), _regionSize);
    }
    // A touch in the top left corner with only the left edge wanted keeps just left, so a downward
    // move cannot begin the pan.
    _startEdges &= _edges;
    if (_startEdges == TKRectEdgeNone) {
        setState(TKGestureRecognizerState::Failed);
    }
}

bool TKScreenEdgePanGestureRecognizer::canBeginWithTranslationInWindow(const Point& windowTranslation) {
    const std::shared_ptr<TKWindow> window = referenceWindow();
    const std::shared_ptr<TKScreen> screen = window ? window->screen() : nullptr;
    if (!screen) {
        return false;
    }
    // The move as the interface whose edges count sees it.
    const Size portraitSize = screen->bounds().size;
    const TKInterfaceOrientation orientation = _touchInterfaceOrientation();
    // Converting the window's origin as well and subtracting it cancels the window's position,
    // leaving only the movement.
    const Point from = toInterface(window->convertPointToScreen({0, 0}), portraitSize, orientation);
    const Point to = toInterface(window->convertPointToScreen(windowTranslation), portraitSize, orientation);
    const Point translation{to.x - from.x, to.y - from.y};
    // How far the move goes away from each edge, inwards.
    struct Inward {
        TKRectEdge edge;
        double away;
        double along;
    };
    const Inward moves[] = {
        {TKRectEdgeTop, translation.y, translation.x},
        {TKRectEdgeLeft, translation.x, translation.y},
        {TKRectEdgeBottom, -translation.y, translation.x},
        {TKRectEdgeRight, -translation.x, translation.y},
    };
    for (const Inward& move : moves) {
        // From the left edge, (12, 5) begins, (10, 10) does too as a tie, and (5, 12) does not.
        // The test above 0 keeps a zero move from passing as a tie.
        if ((_startEdges & move.edge) && move.away > 0 && move.away >= std::fabs(move.along)) {
            return true;
        }
    }
    return false;
}

void TKScreenEdgePanGestureRecognizer::reset() {
    TKPanGestureRecognizer::reset();
    _startEdges = TKRectEdgeNone;
}
