#pragma once

#include "welkin/WKSceneLayerManagerObserver.h"
#include "welkin/WKWindowContextManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WKSceneLayerManager;

// The window contexts of one scene that the host tracks: the render
// contexts of the layers its client has ordered in, bottom to top. A scene
// has none until its client draws its first frame, and none again once its
// client lets go of its layers. Main thread only.
class WKWindowContextManager final : public Object, public WKSceneLayerManagerObserver {
public:
    // Tracks the contexts of the scene whose layers `layerManager` holds.
    static std::shared_ptr<WKWindowContextManager>
    contextManagerForLayerManager(const std::shared_ptr<WKSceneLayerManager>& layerManager);

    const std::vector<std::uint32_t>& contextIDs() const { return _contextIDs; }
    bool hasContexts() const { return !_contextIDs.empty(); }

    void addObserver(const std::shared_ptr<WKWindowContextManagerObserver>& observer);
    void removeObserver(const WKWindowContextManagerObserver* observer);

    // "<WKWindowContextManager: 0x...; contextIDs = (3, 4)>"
    std::string description() const override;

    // The layers the client orders in and out.
    void sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                      const std::shared_ptr<WKSceneLayer>& layer) override;
    void sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                         const std::shared_ptr<WKSceneLayer>& layer) override;

private:
    WKWindowContextManager() = default;
    void _takeContextsOf(const WKSceneLayerManager& manager);

    std::vector<std::uint32_t> _contextIDs;
    ObserverList<WKWindowContextManagerObserver> _observers;
};
