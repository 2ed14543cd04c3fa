#pragma once

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Object;
class TKEvent;
class TKScreen;
class TKView;
class TKWindow;

// Where a touch on a screen lands: the window that answered hit testing and
// the view it answered.
struct TKWindowHit {
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<TKView> view;
};

// Posted on the in-process centre, with the window as object, when a window
// became the key window; no user info.
inline constexpr std::string_view TKWindowDidBecomeKeyNotification = "TKWindowDidBecomeKeyNotification";

// The application's windows: the visible ones in order, the key window and
// the stack of windows that were key before it. It holds windows weakly (their
// owners keep them), so a window that goes away simply leaves the list; when
// that was the key window, the one key before it becomes key again.
// A singleton of the registry; main-thread only.
class TKWindowList {
public:
    static std::shared_ptr<TKWindowList> sharedInstance();
    static std::shared_ptr<TKWindowList> sharedInstanceIfExists();

    // The visible windows of every screen, back to front: by level, then in the
    // order they were brought forward.
    std::vector<std::shared_ptr<TKWindow>> windows() const;
    // The same for one screen (nullptr: the main screen).
    std::vector<std::shared_ptr<TKWindow>> windowsOnScreen(const std::shared_ptr<TKScreen>& screen) const;
    // The visible window of a render context on `screen` (nullptr: the main
    // screen); nullptr for context 0 or when none is visible there.
    std::shared_ptr<TKWindow> visibleWindowWithContextId(std::uint32_t contextId,
                                                         const std::shared_ptr<TKScreen>& screen) const;
    std::shared_ptr<TKWindow> keyWindow() const { return _keyWindow.lock(); }

    // Asks the visible windows of `screen` (nullptr: the main screen), front to
    // back, to hit-test `screenPoint` (in the screen's coordinates): the first
    // that answers a view takes the touch. A window answering nullptr passes it
    // to the window below. An empty hit when no window takes it.
    TKWindowHit hitTestWithEvent(const Point& screenPoint, const std::shared_ptr<TKScreen>& screen,
                                 const std::shared_ptr<TKEvent>& event) const;

    // For TKWindow.
    void _windowDidShow(const std::shared_ptr<TKWindow>& window);
    void _windowDidHide(const std::shared_ptr<TKWindow>& window);
    void _windowLevelDidChange(const std::shared_ptr<TKWindow>& window);
    void _makeKeyWindow(const std::shared_ptr<TKWindow>& window);
    // When `window` is the key window, it stops being key (it leaves the
    // stack) and the one key before it becomes key again.
    void _resignKeyWindow(const std::shared_ptr<TKWindow>& window);
    // A window is going away (its owner let go; `window` is its expired weak
    // self): forgets it, and when it was the key window hands key status back.
    void _windowWillDeallocate(const std::weak_ptr<Object>& window);

private:
    void _bringForward(const std::shared_ptr<TKWindow>& window);
    void _restoreKeyWindow();
    // Tells the window, then everyone, that it is now the key window.
    static void _windowDidBecomeKey(const std::shared_ptr<TKWindow>& window);
    void _dropDeadWindows();

    std::vector<std::weak_ptr<TKWindow>> _visibleWindows;
    // Oldest first; the key window on top.
    std::vector<std::weak_ptr<TKWindow>> _keyWindowStack;
    std::weak_ptr<TKWindow> _keyWindow;
    std::uint64_t _nextOrderSequence = 1;
};
