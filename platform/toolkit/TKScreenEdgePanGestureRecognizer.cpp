#include "toolkit/TKScreenEdgePanGestureRecognizer.h"

#include "toolkit/TKWindow.h"

#include <cmath>

void TKScreenEdgePanGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                             const std::shared_ptr<TKEvent>& event) {
    const bool firstTouch = touchesDown().size() == touches.size();
    TKPanGestureRecognizer::touchesBeganWithEvent(touches, event);
    if (!firstTouch) {
        return;
    }
    const std::shared_ptr<TKWindow> window = referenceWindow();
    if (!window) {
        setState(TKGestureRecognizerState::Failed);
        return;
    }
    const Point location = locationInView(nullptr);
    const Rect bounds = window->bounds();
    _startEdges = TKRectEdgeNone;
    if (location.y - bounds.minY() <= _regionSize) {
        _startEdges |= TKRectEdgeTop;
    }
    if (location.x - bounds.minX() <= _regionSize) {
        _startEdges |= TKRectEdgeLeft;
    }
    if (bounds.maxY() - location.y <= _regionSize) {
        _startEdges |= TKRectEdgeBottom;
    }
    if (bounds.maxX() - location.x <= _regionSize) {
        _startEdges |= TKRectEdgeRight;
    }
    _startEdges &= _edges;
    if (_startEdges == TKRectEdgeNone) {
        setState(TKGestureRecognizerState::Failed);
    }
}

bool TKScreenEdgePanGestureRecognizer::canBeginWithTranslationInWindow(const Point& translation) {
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
