#pragma once

#include "foundation/Object.h"

#include <memory>

class KSSceneLayoutViewController;
class KSSceneLayoutWindow;
class TKScreen;
class WKSDisplay;

// The shell's bookkeeping of one display's scenes. So far it carries the
// display's scene-layout window. Main thread only.
class KSSceneManager final : public Object {
public:
    // `screen` is the screen that shows the display; nullptr when none does.
    KSSceneManager(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen);

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }

    // The display's scene-layout window, made on the first call: debug name
    // "KSSceneLayoutWindow-" and the display type's name ("Main"), on the
    // manager's screen, clear, at the normal window level, hidden. Asking a
    // manager without a screen is a programming error.
    std::shared_ptr<KSSceneLayoutWindow> window();
    // The display's layout controller, made on the first call.
    std::shared_ptr<KSSceneLayoutViewController> layoutController();

private:
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<KSSceneLayoutWindow> _window;
    std::shared_ptr<KSSceneLayoutViewController> _layoutController;
};
