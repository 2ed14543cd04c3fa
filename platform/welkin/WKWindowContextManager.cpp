/*
 * Keeps a list of context IDs in step with a scene's layers by rebuilding it from the layer
 * manager whenever a layer is added or removed. The factory copies the layers already there and
 * then registers for changes. Observers are told when an add finds the list empty, just before the
 * rebuild fills it.
 */
#include "welkin/WKWindowContextManager.h"

#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<WKWindowContextManager> WKWindowContextManager::contextManagerForLayerManager(
    const std::shared_ptr<WKSceneLayerManager>& layerManager) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(layerManager != nullptr);
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    std::shared_ptr<WKWindowContextManager> manager(new WKWindowContextManager());
    manager->_takeContextsOf(*layerManager);
    layerManager->addObserver(manager);
    return manager;
}

void WKWindowContextManager::addObserver(const std::shared_ptr<WKWindowContextManagerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void WKWindowContextManager::removeObserver(const WKWindowContextManagerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

std::string WKWindowContextManager::description() const {
    SWDescriptionBuilder builder(this);
    std::string list;
    for (std::uint32_t contextID : _contextIDs) {
        list += (list.empty() ? "" : ", ") + std::to_string(contextID);
    }
    builder.appendStringWithName("(" + list + ")", "contextIDs");
    return builder.build();
}

void WKWindowContextManager::sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                                          const std::shared_ptr<WKSceneLayer>& /*layer*/) {
    // The list still shows the state before this add: going from () to (3) tells the observers,
    // going from (3) to (3, 4) does not. Once a removal has emptied the list, the next add tells
    // them again.
    if (!hasContexts()) {
        std::shared_ptr<WKWindowContextManager> self = sharedFromThis<WKWindowContextManager>();
        _observers.enumerate([&](WKWindowContextManagerObserver& observer) {
            observer.windowContextManagerWillStartTrackingContexts(self);
        });
    }
    _takeContextsOf(*manager);
}

void WKWindowContextManager::sceneLayerManagerDidRemoveLayer(
    const std::shared_ptr<WKSceneLayerManager>& manager, const std::shared_ptr<WKSceneLayer>& /*layer*/) {
    _takeContextsOf(*manager);
}

// Clearing first makes each call a full replacement, so the IDs keep the order of layers() and
// none is left over from a removed layer.
void WKWindowContextManager::_takeContextsOf(const WKSceneLayerManager& manager) {
    _contextIDs.clear();
    for (const std::shared_ptr<WKSceneLayer>& layer : manager.layers()) {
        _contextIDs.push_back(layer->contextID());
    }
}
