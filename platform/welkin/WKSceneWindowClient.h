#pragma once

#include "welkin/WKSceneHostManagerObserver.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class RunLoopObserver;
class TKWindow;
class WKScene;
class WKSceneLayer;

// The client side of a scene that one of the shell's own windows is made on
// (a local scene, such as the alerts'). While the window is shown, its layer
// is in the scene at the window's level, so that the scene's host manager can
// host it; hiding the window takes the layer out again. The window's frame is
// in the scene's space: shown on its own, the window stands at the scene's
// origin on the screen (TKWindow::_sceneOrigin).
//
// While a requester of the host manager hosts the scene, the window's content
// lives in that requester's view instead of on the screen: the window draws
// nothing of its own there (its alpha is 0 until the hosting ends), and its
// picture, covering the scene in its portrait space, is drawn again each time
// the main run loop is about to wait, after the layer commit, so the view
// follows the window live. Held by the window's owner; it holds the window and the scene
// weakly. Main thread only.
class WKSceneWindowClient final : public Object, public WKSceneHostManagerObserver {
public:
    // Draws `window` into `scene`, which the window was made on. Requires both.
    static std::shared_ptr<WKSceneWindowClient> clientWithWindowScene(const std::shared_ptr<TKWindow>& window,
                                                                      const std::shared_ptr<WKScene>& scene);
    ~WKSceneWindowClient() override;

    // To be told after the window is shown or hidden.
    void windowDidChangeVisibility();
    // The scene is hosted for a requester: the window's content is in its view.
    bool isHosted() const { return !_activeRequester.empty(); }
    // Takes the layer out of the scene and gives the window back its own
    // content for good. The window's owner calls it before letting go of it.
    void invalidate();

    // The host manager's requesters.
    void sceneHostManagerWillActivateRequester(const std::shared_ptr<WKSceneHostManager>& manager,
                                               const std::string& requester) override;
    void sceneHostManagerWillDeactivateRequester(const std::shared_ptr<WKSceneHostManager>& manager,
                                                 const std::string& requester) override;

private:
    WKSceneWindowClient(const std::shared_ptr<TKWindow>& window, const std::shared_ptr<WKScene>& scene);

    // Puts the layer in or out of the scene and the window's own content on
    // or off the screen, as visibility and hosting now say.
    void _update();
    void _drawFrame();
    void _startFrames();
    void _stopFrames();

    std::weak_ptr<TKWindow> _window;
    std::weak_ptr<WKScene> _scene;
    std::shared_ptr<WKSceneLayer> _layer;
    std::shared_ptr<RunLoopObserver> _frameObserver;
    std::string _activeRequester;
    // The window's alpha before its content moved into a host view.
    double _windowAlpha = 1;
    bool _contentMoved = false;
    bool _invalidated = false;
};
