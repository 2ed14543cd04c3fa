#pragma once

#include "base/KSWindow.h"

#include <memory>
#include <string>

class KSHomeScreenViewController;
class TKScreen;
class WKScene;
class WKSceneWindowClient;

// The home screen's window: it autorotates, as its root view controller allows.
//
// Made on a scene (the shell's own), the window is in that scene while it
// shows, at the level it has when it is first shown, so that the scene's host
// manager can show the home screen live elsewhere (the switcher's home card,
// the transitions that carry the home screen).
class KSHomeScreenWindow final : public KSWindowSubclass<KSHomeScreenWindow, KSWindow> {
public:
    // The window of the home screen, with its own KSHomeScreenViewController
    // as root view controller, its view sized to the window; on `scene` when
    // one is given.
    static std::shared_ptr<KSHomeScreenWindow> withScreenDebugNameSceneHomeScreenViewController(
        std::shared_ptr<TKScreen> screen, std::string debugName, std::shared_ptr<WKScene> scene);
    ~KSHomeScreenWindow() override;

    bool ks_autorotates() const override { return true; }
    // The root view controller when it is the home screen's, else nothing.
    std::shared_ptr<KSHomeScreenViewController> homeScreenViewController() const;

    void setHidden(bool hidden) override;

private:
    // Set once the initialiser is done: the initialiser shows the window for
    // a moment, before the window has its level.
    bool _made = false;
    std::shared_ptr<WKSceneWindowClient> _sceneClient;
};
