/*
 * Forwards static calls to protected members of KSUIAnimationZoomApp, which names this class as a
 * friend. The two queries are virtual, so a subclass's override answers, and decltype(auto) keeps
 * each return type unchanged.
 */
#pragma once

#include "animations/KSUIAnimationZoomApp.h"

// What tests reach inside KSUIAnimationZoomApp.
class KSUIAnimationZoomAppTestApi {
public:
    static decltype(auto) requiresLiveHostView(const KSUIAnimationZoomApp& self) {
        return self._requiresLiveHostView();
    }
    static decltype(auto) prefersSceneSnapshot(const KSUIAnimationZoomApp& self) {
        return self._prefersSceneSnapshot();
    }
    static decltype(auto) animateWallpaperWithFactory(KSUIAnimationZoomApp& self,
                                                      const std::shared_ptr<const SWUIAnimationFactory>& factory) {
        return self._animateWallpaperWithFactory(factory);
    }
};
