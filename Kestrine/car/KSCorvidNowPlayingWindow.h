#pragma once

#include "car/KSCorvidWindowDelegate.h"

#include "base/KSWindow.h"

#include <memory>

class WKSceneHostManager;
class WKSceneWindowClient;

// The car screen's now-playing window. It keeps the knob's presses to itself
// and hands a back press nobody else took to its car-window delegate (the
// car screen controller). Shown, it draws into its now-playing scene, so
// that it is seen only where that scene is hosted: in the car's layout while
// now playing shows, nowhere while the car screen controller keeps it.
class KSCorvidNowPlayingWindow final : public KSWindowSubclass<KSCorvidNowPlayingWindow, KSWindow> {
public:
    ~KSCorvidNowPlayingWindow() override;

    void setHidden(bool hidden) override;

    std::shared_ptr<KSCorvidWindowDelegate> corvidWindowDelegate() const {
        return _corvidWindowDelegate.lock();
    }
    void setCorvidWindowDelegate(std::weak_ptr<KSCorvidWindowDelegate> delegate) {
        _corvidWindowDelegate = std::move(delegate);
    }

    // The host manager of the scene registered under the window's scene's
    // identifier; nullptr without a scene or once the scene has gone.
    std::shared_ptr<WKSceneHostManager> contextHostManager() const;

    void pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesChangedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) override {}
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;

private:
    std::weak_ptr<KSCorvidWindowDelegate> _corvidWindowDelegate;
    std::shared_ptr<WKSceneWindowClient> _sceneClient;
};
