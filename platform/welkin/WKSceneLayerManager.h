#pragma once

#include "welkin/WKSceneLayerManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <vector>

class WKSceneLayer;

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

private:
    std::vector<std::shared_ptr<WKSceneLayer>> _layers;
    ObserverList<WKSceneLayerManagerObserver> _observers;
};
