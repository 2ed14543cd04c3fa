#pragma once

#include <optional>

class KSGrabberTongue;

// What a grabber tongue asks of its owner. The first three are required;
// the geometry questions answer nothing (std::nullopt) to take the
// tongue's defaults, and the pull reports are optional. Distances are from
// the edge and velocities away from it, in points of the tongue's
// containing view (per second).
class KSGrabberTongueDelegate {
public:
    virtual ~KSGrabberTongueDelegate() = default;

    // Whether the edge may be used at all now.
    virtual bool grabberTongueOrPullEnabled(KSGrabberTongue& tongue) = 0;
    // Whether every pull of this edge must first bring out the tab.
    virtual bool grabberTongueRequiredForWholeEdge(KSGrabberTongue& tongue) = 0;
    // Whether a pull that starts outside the grabber-free region must first bring out the tab.
    virtual bool grabberTongueRequiredOutsideGrabberFreeRegion(KSGrabberTongue& tongue) = 0;

    // The tab's centre along the edge (default: the middle of the edge).
    virtual std::optional<double> grabberTongueCenterOnEdge(KSGrabberTongue&) { return std::nullopt; }
    // The region around the tab's centre where a pull never needs the tab (default 62).
    virtual std::optional<double> grabberTongueWidthOfGrabberFreeRegion(KSGrabberTongue&) { return std::nullopt; }
    // The stretch of edge, centred on the tab, where a pull may begin (default: the whole edge).
    virtual std::optional<double> grabberTongueWidthOfActiveEdge(KSGrabberTongue&) { return std::nullopt; }

    virtual void grabberTongueBeganPulling(KSGrabberTongue&, double /*distance*/, double /*velocity*/) {}
    virtual void grabberTongueUpdatedPulling(KSGrabberTongue&, double /*distance*/, double /*velocity*/) {}
    virtual void grabberTongueEndedPulling(KSGrabberTongue&, double /*distance*/, double /*velocity*/) {}
    virtual void grabberTongueCanceledPulling(KSGrabberTongue&, double /*distance*/, double /*velocity*/) {}
    // The tab is about to slide out.
    virtual void grabberTongueWillPresent(KSGrabberTongue&) {}
};
