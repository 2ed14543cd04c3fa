#pragma once

#include <memory>
#include <string>

class WKSceneHostManager;

// Hears, on the main thread, which requester of a scene's host manager is
// about to show the live content and which is about to stop. Every
// will-activate of a requester is followed, before the next one, by its
// will-deactivate; the calls come while the change is being made (inside
// the enable or disable call that causes it), before the host views follow.
// Held weakly; every operation is optional.
class WKSceneHostManagerObserver {
public:
    virtual ~WKSceneHostManagerObserver() = default;

    virtual void sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>& /*manager*/,
                                                       const std::string& /*requester*/) {}
    virtual void
    sceneHostManagerWillDeactivateRequester(const std::shared_ptr<WKSceneHostManager>& /*manager*/,
                                            const std::string& /*requester*/) {}
};
