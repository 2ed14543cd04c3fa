#pragma once

#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKRectEdge.h"

#include "graphics/InterfaceOrientation.h"

#include <memory>

// The kind of an edge pan, which its owner names at making and the toolkit
// keeps with it; 0 when none was named.
using TKScreenEdgePanType = long;

// Where the touch controller saw a touch go down: the screen edges (in the
// screen's fixed portrait space) within its edge band of the point.
constexpr double TKTouchControllerEdgeBand = 20;
TKRectEdge TKTouchControllerEdgeFlags(const Point& screenPoint, const Size& portraitScreenSize);
// The same edges as the interface shown in `orientation` has them.
TKRectEdge TKRectEdgesForInterfaceOrientation(TKRectEdge portraitEdges, TKInterfaceOrientation orientation);

// A pan that starts at an edge of the screen: its first finger must go down
// near one of `edges` of the interface (as `_touchInterfaceOrientation` shows
// it), and the gesture begins only when the fingers move away from that edge
// more than along it; a move past the hysteresis in any other way fails it.
// "Near" is where the touch controller flagged the touch at an edge when
// `_shouldUsePomaceFlags` says so (the default), else within the edge region
// (20 points by default) of `_locationForTouch`.
class TKScreenEdgePanGestureRecognizer : public TKPanGestureRecognizer {
public:
    using TKPanGestureRecognizer::TKPanGestureRecognizer;
    TKScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action, TKScreenEdgePanType type)
        : TKPanGestureRecognizer(std::move(target), std::move(action)), _panType(type) {}

    static constexpr double kDefaultEdgeRegionSize = 20;

    // None by default, which never begins.
    TKRectEdge edges() const { return _edges; }
    void setEdges(TKRectEdge edges) { _edges = edges; }

    TKScreenEdgePanType _type() const { return _panType; }

    // How deep the region along each edge is where the gesture may start.
    double _edgeRegionSize() const { return _regionSize; }
    void _setEdgeRegionSize(double size) { _regionSize = size; }

    // Hooks for subclasses. Whether the touch controller's edge flags decide
    // where a touch went down (YES here); where a touch is, in the screen's
    // portrait space (where the touch controller saw it); and the orientation
    // of the interface whose edges count (the window's).
    virtual bool _shouldUsePomaceFlags() const { return true; }
    virtual Point _locationForTouch(const std::shared_ptr<TKTouch>& touch) const;
    virtual TKInterfaceOrientation _touchInterfaceOrientation() const;

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    bool canBeginWithTranslationInWindow(const Point& translation) override;
    void reset() override;

private:
    TKScreenEdgePanType _panType = 0;
    TKRectEdge _edges = TKRectEdgeNone;
    double _regionSize = kDefaultEdgeRegionSize;
    // The edges the first finger went down near.
    TKRectEdge _startEdges = TKRectEdgeNone;
};
