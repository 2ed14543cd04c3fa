#pragma once

#include "toolkit/TKScreenEdgePanGestureRecognizer.h"

// The shell's screen-edge pan: the toolkit's, beginning after 10 points of
// movement away from the edge, with a grabber active zone in the middle of
// the edge.
class KSScreenEdgePanGestureRecognizer : public TKScreenEdgePanGestureRecognizer {
public:
    static constexpr double kHysteresis = 10;
    static constexpr double kDefaultGrabberActiveZoneWidth = 100;

    KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action);
    // `type` is the toolkit's kind of edge pan, kept as it is.
    KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action, TKScreenEdgePanType type);

    // How far from the middle of the edge the zone reaches, either way; 0 is the default.
    double grabberActiveZoneWidth() const {
        return _grabberActiveZoneWidth == 0 ? kDefaultGrabberActiveZoneWidth : _grabberActiveZoneWidth;
    }
    void setGrabberActiveZoneWidth(double width) { _grabberActiveZoneWidth = width; }
    // Whether the touch lies in the zone, measured in the view the delegate
    // names (the recognizer's own view or window when it names none).
    bool isLocationWithinGrabberActiveZone() const;

    // Whether the touch controller's edge flags decide where a touch went
    // down; the toolkit's answer at making, and an owner may switch it off.
    bool shouldUsePomaceFlags() const { return _shouldUsePomaceFlagsValue; }
    void setShouldUsePomaceFlags(bool use) { _shouldUsePomaceFlagsValue = use; }

    bool _shouldUsePomaceFlags() const override { return _shouldUsePomaceFlagsValue; }
    // The touch's location in its window, in the screen's space.
    Point _locationForTouch(const std::shared_ptr<TKTouch>& touch) const override;
    // The shell's active interface orientation.
    TKInterfaceOrientation _touchInterfaceOrientation() const override;

private:
    void _commonInit();

    double _grabberActiveZoneWidth = 0;
    bool _shouldUsePomaceFlagsValue = true;
};
