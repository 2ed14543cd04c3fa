#pragma once

#include "toolkit/TKPanGestureRecognizer.h"

#include <memory>

// The edges of a rectangle, as a mask.
using TKRectEdge = unsigned long;
constexpr TKRectEdge TKRectEdgeNone = 0;
constexpr TKRectEdge TKRectEdgeTop = 1 << 0;
constexpr TKRectEdge TKRectEdgeLeft = 1 << 1;
constexpr TKRectEdge TKRectEdgeBottom = 1 << 2;
constexpr TKRectEdge TKRectEdgeRight = 1 << 3;
constexpr TKRectEdge TKRectEdgeAll = TKRectEdgeTop | TKRectEdgeLeft | TKRectEdgeBottom | TKRectEdgeRight;

// A pan that starts at an edge of the screen: its first finger must go down
// within the edge region (20 points by default) of one of `edges` of its
// window (so the edges follow the window's interface orientation), and the
// gesture begins only when the fingers move away from that edge more than
// along it; a move past the hysteresis in any other way fails it.
class TKScreenEdgePanGestureRecognizer : public TKPanGestureRecognizer {
public:
    using TKPanGestureRecognizer::TKPanGestureRecognizer;

    static constexpr double kDefaultEdgeRegionSize = 20;

    // None by default, which never begins.
    TKRectEdge edges() const { return _edges; }
    void setEdges(TKRectEdge edges) { _edges = edges; }

    // How deep the region along each edge is where the gesture may start.
    double _edgeRegionSize() const { return _regionSize; }
    void _setEdgeRegionSize(double size) { _regionSize = size; }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    bool canBeginWithTranslationInWindow(const Point& translation) override;
    void reset() override;

private:
    TKRectEdge _edges = TKRectEdgeNone;
    double _regionSize = kDefaultEdgeRegionSize;
    // The edges the first finger went down near.
    TKRectEdge _startEdges = TKRectEdgeNone;
};
