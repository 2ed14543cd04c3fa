/*
 * Hands out two shared windows, each made on first request: one at the default level and one above
 * the status bar. The registry tells instances apart by type, so the second window sits in a
 * holder struct that gives it a slot of its own. The hosting flag and the offset are stored
 * separately and combined into one transform whenever either is set.
 */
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

namespace {

// The registry's key for the window above the status bar.
struct AboveStatusBarWindow {
    std::shared_ptr<TKTextEffectsWindow> window =
        std::make_shared<TKTextEffectsWindow>(TKScreen::mainScreen()->bounds(), TKWindowLevelStatusBar + 1);
};

} // namespace

std::shared_ptr<TKTextEffectsWindow> TKTextEffectsWindow::sharedTextEffectsWindowAboveStatusBar() {
    return SharedInstance<AboveStatusBarWindow>::get([] { return std::make_shared<AboveStatusBarWindow>(); })->window;
}

std::shared_ptr<TKTextEffectsWindow> TKTextEffectsWindow::sharedTextEffectsWindowAboveStatusBarIfExists() {
    // Looks the holder up without making it, so asking never creates the window.
    const auto holder = SharedInstance<AboveStatusBarWindow>::ifExists();
    return holder ? holder->window : nullptr;
}

TKTextEffectsWindow::TKTextEffectsWindow(const Rect& frame, TKWindowLevel level) : TKWindow(frame) {
    // May be made inside an animation block; a window being made has nothing to animate.
    performWithoutAnimation([this] { setBackgroundColor(TKColor::clearColor()); });
    setWindowLevel(level);
    setHidden(true);
}

void TKTextEffectsWindow::setUsesRemoteHosting(bool remote) {
    _usesRemoteHosting = remote;
    _updateHostedTransform();
}

void TKTextEffectsWindow::setHostedWindowOffset(const Point& offset) {
    _hostedWindowOffset = offset;
    _updateHostedTransform();
}

void TKTextEffectsWindow::_updateHostedTransform() {
    // The offset is kept but has no effect while remote hosting is off, so the two setters may be
    // called in either order. An offset of (0, 100) moves the window down by 100 once hosting is
    // on, and turning it off restores the identity.
    setTransform(_usesRemoteHosting
                     ? AffineTransform::makeTranslation(_hostedWindowOffset.x, _hostedWindowOffset.y)
                     : AffineTransform{});
}

std::shared_ptr<TKView> TKTextEffectsWindow::hitTestWithEvent(const Point& point,
                                                              const std::shared_ptr<TKEvent>& event) {
    auto hit = TKWindow::hitTestWithEvent(point, event);
    // A hit on the window itself means that no view inside it took the point.
    return hit.get() == this ? nullptr : hit;
}
