#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class DispatchQueue;
class RWSHitTestRegion;
class WKDisplayLayout;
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
// gap between them reaches the shell's system gestures. Follows the main
// display's published layout by itself and sends the regions only when they
// change. It works the regions out and sends them on its own serial queue,
// in the order the layouts came.
class KSTouchRegionManager final : public Object {
public:
    // Hashed and compared by value.
    struct RectHash {
        std::size_t operator()(const Rect& rect) const;
    };
    using RectSet = std::unordered_set<Rect, RectHash>;
    using RegionSet = std::vector<std::shared_ptr<RWSHitTestRegion>>;

    // Made at start-up; listens from then on.
    static std::shared_ptr<KSTouchRegionManager> sharedInstance();

    explicit KSTouchRegionManager(std::shared_ptr<KSRearwardServicesInterface> interface);
    ~KSTouchRegionManager() override;

    // The multitasking settings' gap-swipe buffer, read afresh with each layout.
    static double touchRegionBuffer();

    // The strips along the edges that the scenes share, inside each of them.
    static RectSet calculateTouchRegionsFromSceneRects(const RectSet& sceneRects, double buffer);
    // One region per scene, its exclusive part without its strips.
    static RegionSet calculateHitTestRegionsFromSceneRects(const RectSet& sceneRects, double buffer);

    // Takes the primary and the side application's frames from a layout of
    // the main display (any other display's layout changes nothing), on the
    // queue, later.
    void handleDisplayLayout(const WKDisplayLayout& layout, const std::string& displayIdentifier);

private:
    using Elements = std::vector<std::shared_ptr<const WKSDisplayLayoutElement>>;

    void _startObservingLayouts();
    void _queue_handleDisplayLayout(const Elements& elements, double buffer, const std::string& displayIdentifier);
    void _queue_handleHitTestRegionUpdate(RegionSet regions, const std::string& displayIdentifier);

    std::shared_ptr<DispatchQueue> _queue;
    std::shared_ptr<KSRearwardServicesInterface> _interface;
    RegionSet _lastHitTestRegions;
};
