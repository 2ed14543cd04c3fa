#include "toolkit/TKTextEffectsWindow.h"

#include "toolkit/TKScreen.h"

#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"

std::shared_ptr<TKTextEffectsWindow> TKTextEffectsWindow::sharedTextEffectsWindow() {
    return SharedInstance<TKTextEffectsWindow>::get(
        [] { return std::make_shared<TKTextEffectsWindow>(TKScreen::mainScreen()->bounds()); });
}

std::shared_ptr<TKTextEffectsWindow> TKTextEffectsWindow::sharedTextEffectsWindowIfExists() {
    return SharedInstance<TKTextEffectsWindow>::ifExists();
}

TKTextEffectsWindow::TKTextEffectsWindow(const Rect& frame) : TKWindow(frame) {
    setBackgroundColor(TKColor::clearColor());
    setWindowLevel(TKWindowLevelAlert + 1);
    setHidden(true);
}

std::shared_ptr<TKView> TKTextEffectsWindow::hitTestWithEvent(const Point& point,
                                                              const std::shared_ptr<TKEvent>& event) {
    auto hit = TKWindow::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}
