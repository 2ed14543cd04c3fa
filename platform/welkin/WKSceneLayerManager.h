#pragma once

#include "welkin/WKSceneLayerManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <vector>

class WKSceneLayer;
class WKSceneSnapshot;

// The layers of one scene, as its client adds and removes them. Main thread only.
class WKSceneLayerManager final : public Object {
public:
    // Bottom to top: by level, then in the order they were added.
    const std::vector<std::shared_ptr<WKSceneLayer>>& layers() const { return _layers; }
    // nullptr for 0 or a context the scene does not have.
    std::shared_ptr<WKSceneLayer> layerWithContextID(std::uint32_t contextID) const;

    void addObserver(const std::shared_ptr<WKSceneLayerManagerObserver>& observer);
    void removeObserver(const WKSceneLayerManagerObserver* observer);

    // For the client. Adding a layer already there, or removing one that is
    // not, does nothing.
    void addLayer(const std::shared_ptr<WKSceneLayer>& layer);
    void removeLayer(const std::shared_ptr<WKSceneLayer>& layer);
    // Removes every layer (the scene is going away).
    void removeAllLayers();

    // For the scene: the last snapshot made of the layers, kept until the
    // main queue's next turn. A request within the turn for the same
    // pictures at its frame and scale shares its drawing, so the scene is
    // drawn once for both (a return home takes the picture kept and the
    // one the zoom shows together).
    const std::shared_ptr<WKSceneSnapshot>& lastSnapshot() const { return _lastSnapshot; }
    void keepLastSnapshotForThisTurn(std::shared_ptr<WKSceneSnapshot> snapshot);

private:
    std::vector<std::shared_ptr<WKSceneLayer>> _layers;
    ObserverList<WKSceneLayerManagerObserver> _observers;
    std::shared_ptr<WKSceneSnapshot> _lastSnapshot;
};
