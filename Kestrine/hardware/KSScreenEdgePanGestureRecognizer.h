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

    // How far from the middle of the edge the zone reaches, either way; 0 is the default.
    double grabberActiveZoneWidth() const {
        return _grabberActiveZoneWidth == 0 ? kDefaultGrabberActiveZoneWidth : _grabberActiveZoneWidth;
    }
    void setGrabberActiveZoneWidth(double width) { _grabberActiveZoneWidth = width; }
    // Whether the touch lies in the zone, measured in the view the delegate
    // names (the recognizer's own view or window when it names none).
    bool isLocationWithinGrabberActiveZone() const;

private:
    double _grabberActiveZoneWidth = 0;
};
