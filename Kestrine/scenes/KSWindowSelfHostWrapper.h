#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class KSWindow;
class TKView;
class TKWindow;

// One arrangement in which a window's own scene content is shown a second
// time, inside another window (self-hosting), as transition animations and
// the switcher do. Releasing it changes nothing: hosting lasts until
// stopHosting. Main thread only.
class KSWindowSelfHostWrapper final : public Object {
public:
    KSWindowSelfHostWrapper(std::shared_ptr<TKWindow> window, std::shared_ptr<TKView> contextHostView,
                            std::string contextHostRequester);

    // The window whose scene content is hosted.
    const std::shared_ptr<TKWindow>& window() const { return _window; }
    // The view that shows that content.
    const std::shared_ptr<TKView>& contextHostView() const { return _contextHostView; }
    // The requester under which hosting was asked for.
    const std::string& contextHostRequester() const { return _contextHostRequester; }

    // Looks the window's scene up again and ends hosting for the requester;
    // a scene that has gone away has nothing left to end.
    void stopHosting();

private:
    const std::shared_ptr<TKWindow> _window;
    const std::shared_ptr<TKView> _contextHostView;
    const std::string _contextHostRequester;
};

// Hosts the scene content of `window` for use inside `targetWindow`, under
// `requester`: enabled and ordered to the front.
std::shared_ptr<KSWindowSelfHostWrapper>
ks_hostWrapperForUseInWindowHostRequester(const std::shared_ptr<TKWindow>& window,
                                          const std::shared_ptr<KSWindow>& targetWindow,
                                          const std::string& requester);
// The same with a choice: with `enable` the host view is asked for with
// `orderFront` as its enable-and-order-front flag, without it hosting is left
// as it is. When the target window is not in portrait the host view is turned
// so the content stands upright in it, starting at its origin. nullptr,
// logged, for a window without a live scene.
std::shared_ptr<KSWindowSelfHostWrapper> ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(
    const std::shared_ptr<TKWindow>& window, const std::shared_ptr<KSWindow>& targetWindow,
    const std::string& requester, bool enable, bool orderFront);
// As ks_hostWrapperForUseInWindowHostRequester, for an overlay window (such
// as the control centre's) that may have been made without a scene: such a
// window is given a window scene of its own ("com.orvane.welkin.ui.window-scene"
// workspace) when it is first hosted, and draws into it while it shows; once
// the last requester has stopped hosting it, that scene is destroyed and the
// window draws on the screen alone again.
std::shared_ptr<KSWindowSelfHostWrapper>
ks_hostWrapperForUseInWindowHostRequesterOfOverlayWindow(const std::shared_ptr<TKWindow>& window,
                                                        const std::shared_ptr<KSWindow>& targetWindow,
                                                        const std::string& requester);
