/*
 * Keeps a scene's layers sorted from bottom to top and tells the observers of each one added or
 * removed, once the list has changed. It also holds the last snapshot briefly, letting go of it in
 * a block on the main queue. The manager must be owned by a shared_ptr, as it hands itself to its
 * observers.
 */
#include "welkin/WKSceneLayerManager.h"

#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneSnapshot.h"

#include "dispatch/DispatchQueue.h"

#include <algorithm>

std::shared_ptr<WKSceneLayer> WKSceneLayerManager::layerWithContextID(std::uint32_t contextID) const {
    auto found =
        std::find_if(_layers.begin(), _layers.end(), [contextID](const std::shared_ptr<WKSceneLayer>& layer) {
            return contextID != 0 && layer->contextID() == contextID;
        });
    return found == _layers.end() ? nullptr : *found;
}

void WKSceneLayerManager::keepLastSnapshotForThisTurn(std::shared_ptr<WKSceneSnapshot> snapshot) {
    KS_ASSERT_MAIN_THREAD();
    // Read before the assignment: a snapshot already held means a block is already queued. That
    // block drops whatever is held when it runs, so a second snapshot kept in the same turn goes
    // with it.
    const bool letGoScheduled = _lastSnapshot != nullptr;
    _lastSnapshot = std::move(snapshot);
    if (!letGoScheduled && _lastSnapshot) {
        // Its picture is a full screen of pixels: not kept past the turn.
        DispatchQueue::main()->async(
            [weakSelf = std::weak_ptr<WKSceneLayerManager>(sharedFromThis<WKSceneLayerManager>())] {
                // The block holds the manager weakly, so it does not keep it alive.
                if (const auto self = weakSelf.lock()) {
                    self->_lastSnapshot = nullptr;
                }
            });
    }
}

void WKSceneLayerManager::addObserver(const std::shared_ptr<WKSceneLayerManagerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void WKSceneLayerManager::removeObserver(const WKSceneLayerManagerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

void WKSceneLayerManager::addLayer(const std::shared_ptr<WKSceneLayer>& layer) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(layer != nullptr);
    if (std::find(_layers.begin(), _layers.end(), layer) != _layers.end()) {
        return;
    }
    // Finds the first layer with a strictly higher level, so equal levels keep the order of
    // adding: among levels 0, 1, 1, 2 a new 1 goes in at index 3.
    auto position = std::upper_bound(
        _layers.begin(), _layers.end(), layer->level(),
        [](double level, const std::shared_ptr<WKSceneLayer>& other) { return level < other->level(); });
    _layers.insert(position, layer);
    std::shared_ptr<WKSceneLayerManager> self = sharedFromThis<WKSceneLayerManager>();
    _observers.enumerate(
        [&](WKSceneLayerManagerObserver& observer) { observer.sceneLayerManagerDidAddLayer(self, layer); });
}

void WKSceneLayerManager::removeLayer(const std::shared_ptr<WKSceneLayer>& layer) {
    KS_ASSERT_MAIN_THREAD();
    auto found = std::find(_layers.begin(), _layers.end(), layer);
    if (found == _layers.end()) {
        return;
    }
    _layers.erase(found);
    std::shared_ptr<WKSceneLayerManager> self = sharedFromThis<WKSceneLayerManager>();
    _observers.enumerate([&](WKSceneLayerManagerObserver& observer) {
        observer.sceneLayerManagerDidRemoveLayer(self, layer);
    });
}

void WKSceneLayerManager::removeAllLayers() {
    while (!_layers.empty()) {
        // Passes a copy, because removeLayer() takes a reference and erases the very element it
        // would refer to before telling the observers.
        removeLayer(std::shared_ptr<WKSceneLayer>(_layers.back()));
    }
}
