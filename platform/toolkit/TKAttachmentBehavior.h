#pragma once

#include "toolkit/TKDynamicBehavior.h"

#include "graphics/Geometry.h"

// Ties a point of an item (an offset from its centre) to an anchor in the
// reference system. With a frequency above 0 the tie is a damped spring of
// that frequency (cycles per second) and damping ratio pulling the point to
// `length` from the anchor; with frequency 0 the point is held there rigidly.
class TKAttachmentBehavior final : public TKDynamicBehavior {
public:
    TKAttachmentBehavior(std::shared_ptr<TKDynamicItem> item, const Point& offsetFromCenter, const Point& anchorPoint)
        : _item(std::move(item)), _offset(offsetFromCenter), _anchorPoint(anchorPoint) {}

    ItemList items() const override { return {_item}; }
    const Point& anchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(const Point& anchor) { _anchorPoint = anchor; }
    double length() const { return _length; }
    void setLength(double length) { _length = length; }
    double frequency() const { return _frequency; }
    void setFrequency(double frequency) { _frequency = frequency; }
    double damping() const { return _damping; }
    void setDamping(double damping) { _damping = damping; }

    void _applyForInterval(TKDynamicAnimator& animator, double interval) override;
    void _resolveAfterMove(TKDynamicAnimator& animator) override;

private:
    // From the anchor to where the tie wants the point, given where it is.
    Point _restPointFor(const Point& point) const;

    std::shared_ptr<TKDynamicItem> _item;
    Point _offset;
    Point _anchorPoint;
    double _length = 0;
    double _frequency = 0;
    double _damping = 0;
};
