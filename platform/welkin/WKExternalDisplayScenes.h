#pragma once

#include "welkin/WKDisplayManagerObserver.h"
#include "welkin/WKSceneManagerObserver.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class TKWindow;
class WKScene;
class WKSceneHostView;

// What the displays other than the main and the car display (an external
// screen, a process's display, the media-output and the music display) show,
// as their own compositor would: each shows, in a window of its own on its
// screen, the newest of its scenes that is in the foreground, as its
// application last drew it, and nothing (black) when there is none. Which
// scenes are there, and which are in the foreground, is the shell's to say.
// Touches on such a display are not taken.
//
// Made when the first such display connects; main thread only.
class WKExternalDisplayScenes final : public Object,
                                      public WKDisplayManagerObserver,
                                      public WKSceneManagerObserver {
public:
    static std::shared_ptr<WKExternalDisplayScenes> sharedInstance();
    static std::shared_ptr<WKExternalDisplayScenes> sharedInstanceIfExists();

    WKExternalDisplayScenes() = default;
    ~WKExternalDisplayScenes() override;

    // The scene the display shows, nullptr for none (or a display this does not show).
    std::shared_ptr<WKScene> shownSceneOnDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    // The window the display shows it in; nullptr for a display this does not show.
    std::shared_ptr<TKWindow> windowForDisplay(const std::shared_ptr<WKSDisplay>& display) const;

    void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                         const std::shared_ptr<WKSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                            const std::shared_ptr<WKSDisplay>& display) override;

    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>& manager,
                                                                 const std::shared_ptr<WKScene>& scene,
                                                                 std::uint64_t transactionID,
                                                                 bool success) override;
    void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                     const std::shared_ptr<WKScene>& scene) override;

private:
    struct DisplayHost {
        std::shared_ptr<WKSDisplay> display;
        std::shared_ptr<TKWindow> window;
        std::shared_ptr<WKScene> shownScene;
        std::shared_ptr<WKSceneHostView> hostView;
    };

    void _start();
    DisplayHost* _hostForDisplay(const std::shared_ptr<WKSDisplay>& display);
    const DisplayHost* _hostForDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    void _updateShownScene(DisplayHost& host);
    static void _stopShowing(DisplayHost& host);
    static std::string _hostingRequester(const WKSDisplay& display);

    std::vector<DisplayHost> _hosts;
};
