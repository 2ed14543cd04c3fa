#pragma once

#include <memory>

class WKSceneLayer;
class WKSceneLayerManager;

// Hears, on the main thread, of the layers a scene's client adds and
// removes. A layer's picture changes only in a commit of its scene
// (WKSceneManagerObserver's did-commit); these calls come during that
// commit. Held weakly; every operation is optional.
class WKSceneLayerManagerObserver {
public:
    virtual ~WKSceneLayerManagerObserver() = default;

    virtual void sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& /*manager*/,
                                              const std::shared_ptr<WKSceneLayer>& /*layer*/) {}
    virtual void sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& /*manager*/,
                                                 const std::shared_ptr<WKSceneLayer>& /*layer*/) {}
};
