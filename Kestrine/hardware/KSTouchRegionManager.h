#pragma once

#include "welkin/WKDisplayLayoutMonitor.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class DispatchQueue;
class RWSHitTestRegion;
class WKSDisplayLayoutElement;

// The one call the touch-region manager makes of the event server.
class KSRearwardServicesInterface final : public Object {
public:
    void setHitTestRegionsForDisplay(const std::vector<std::shared_ptr<RWSHitTestRegion>>& regions,
                                     const std::string& displayIdentifier) const;
};

// Tells the event server where each application scene of the main display
// lies and in which part of it touches belong to that scene alone. Along an
// edge where two side-by-side scenes meet, a strip `touchRegionBuffer` wide
// is left out of each scene's exclusive part, so that a swipe starting in the
// gap between them reaches the shell's system gestures. Follows the layouts
// its display-layout monitor hands it (the main display's) and sends the
// regions only when they change. It works the regions out and sends them on
// its own serial queue, in the order the layouts came; the interface, the
// monitor and the regions last sent are kept there.
class KSTouchRegionManager final : public Object, public WKDisplayLayoutObserver {
public:
    // Hashed and compared by value.
    struct RectHash {
        std::size_t operator()(const Rect& rect) const;
    };
    using RectSet = std::unordered_set<Rect, RectHash>;
    using RegionSet = std::vector<std::shared_ptr<RWSHitTestRegion>>;

    // Made at start-up, observing the main display's shared monitor; runs by
    // itself from then on.
    static std::shared_ptr<KSTouchRegionManager> create();
    // A manager that observes `monitor` from now on.
    static std::shared_ptr<KSTouchRegionManager>
    withInterfaceDisplayLayoutMonitor(std::shared_ptr<KSRearwardServicesInterface> interface,
                                      std::shared_ptr<WKDisplayLayoutMonitor> monitor);

    // Use withInterfaceDisplayLayoutMonitor, which starts the observing.
    KSTouchRegionManager(std::shared_ptr<KSRearwardServicesInterface> interface,
                         std::shared_ptr<WKDisplayLayoutMonitor> monitor);
    ~KSTouchRegionManager() override;

    // Later, on the queue: a monitor other than the current one replaces it,
    // the old one no longer observed and the new one observed.
    void setDisplayLayoutMonitor(std::shared_ptr<WKDisplayLayoutMonitor> monitor);
    // Waits for the queue's work submitted so far.
    std::shared_ptr<WKDisplayLayoutMonitor> displayLayoutMonitor() const;

    // The multitasking settings' gap-swipe buffer, read afresh with each layout.
    static double touchRegionBuffer();

    // The strips along the edges that the scenes share, inside each of them.
    static RectSet calculateTouchRegionsFromSceneRects(const RectSet& sceneRects, double buffer);
    // One region per scene, its exclusive part without its strips.
    static RegionSet calculateHitTestRegionsFromSceneRects(const RectSet& sceneRects, double buffer);

    // Takes the primary and the side application's frames from a layout of
    // the main display (any other display's layout changes nothing), on the
    // queue, later.
    void layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>& monitor,
                                             const std::shared_ptr<const WKDisplayLayout>& layout) override;

private:
    void _queue_handleDisplayLayout(const WKDisplayLayout& layout, double buffer,
                                    const std::string& displayIdentifier);
    void _queue_handleHitTestRegionUpdate(RegionSet regions, const std::string& displayIdentifier);

    std::shared_ptr<DispatchQueue> _queue;
    std::shared_ptr<KSRearwardServicesInterface> _interface;
    std::shared_ptr<WKDisplayLayoutMonitor> _displayLayoutMonitor;
    RegionSet _lastHitTestRegions;
};
