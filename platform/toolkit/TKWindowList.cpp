/*
 * Tracks which windows are visible, in what order they stack, and which one has key status. Two
 * lists of weak references carry this: the visible windows, sorted on demand by level and then by
 * a rising sequence number, and a stack of windows that were key, latest last. Windows report
 * being shown, hidden, changed in level or destroyed, and when the key window goes away the stack
 * supplies its successor. The lists do not keep windows alive, so dead entries are skipped when
 * read and swept out when a window is shown or destroyed.
 */
#include "toolkit/TKWindowList.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <algorithm>

namespace {

Logger& windowLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Window");
    return logger;
}

bool refersTo(const std::weak_ptr<TKWindow>& entry, const std::shared_ptr<TKWindow>& window) {
    return entry.lock() == window;
}

} // namespace

std::shared_ptr<TKWindowList> TKWindowList::sharedInstance() {
    return SharedInstance<TKWindowList>::get([] { return std::make_shared<TKWindowList>(); });
}

std::shared_ptr<TKWindowList> TKWindowList::sharedInstanceIfExists() {
    return SharedInstance<TKWindowList>::ifExists();
}

std::vector<std::shared_ptr<TKWindow>> TKWindowList::windows() const {
    std::vector<std::shared_ptr<TKWindow>> windows;
    for (const auto& entry : _visibleWindows) {
        // Locking skips windows that died since the last sweep, and the strong references keep the
        // rest alive for as long as the caller holds the result.
        if (std::shared_ptr<TKWindow> window = entry.lock()) {
            windows.push_back(std::move(window));
        }
    }
    // Back to front. Normal windows with sequences 5 and 7 and a status bar window with sequence 2
    // sort as 5, 7, 2, because the level outweighs the sequence.
    std::sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        if (a->windowLevel() != b->windowLevel()) {
            return a->windowLevel() < b->windowLevel();
        }
        return a->_orderedFrontSequence() < b->_orderedFrontSequence();
    });
    return windows;
}

std::vector<std::shared_ptr<TKWindow>>
TKWindowList::windowsOnScreen(const std::shared_ptr<TKScreen>& screen) const {
    // A null screen stands for the main one, here and in the lookups built on this method.
    const std::shared_ptr<TKScreen> target = screen ? screen : TKScreen::mainScreen();
    std::vector<std::shared_ptr<TKWindow>> windows = this->windows();
    std::erase_if(windows, [&](const auto& window) { return window->screen() != target; });
    return windows;
}

std::shared_ptr<TKWindow> TKWindowList::visibleWindowWithContextId(std::uint32_t contextId,
                                                                  const std::shared_ptr<TKScreen>& screen) const {
    // No window has the identifier 0, so the search is spared.
    if (contextId == 0) {
        return nullptr;
    }
    for (const std::shared_ptr<TKWindow>& window : windowsOnScreen(screen)) {
        if (window->_contextId() == contextId) {
            return window;
        }
    }
    return nullptr;
}

TKWindowHit TKWindowList::hitTestWithEvent(const Point& screenPoint, const std::shared_ptr<TKScreen>& screen,
                                           const std::shared_ptr<TKEvent>& event) const {
    const std::vector<std::shared_ptr<TKWindow>> windows = windowsOnScreen(screen);
    // Walks from the front window to the back. A window whose hit test finds no view lets the
    // point through to the one behind it.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        // Converted anew for each window, since each has its own transform and scene origin.
        const Point point = (*window)->convertPointFromScreen(screenPoint);
        if (std::shared_ptr<TKView> view = (*window)->hitTestWithEvent(point, event)) {
            return {*window, std::move(view)};
        }
    }
    return {};
}

void TKWindowList::_windowDidShow(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    _dropDeadWindows();
    // Guards against a second entry, which would make the window appear twice in windows().
    if (std::none_of(_visibleWindows.begin(), _visibleWindows.end(),
                     [&](const auto& entry) { return refersTo(entry, window); })) {
        _visibleWindows.push_back(window);
    }
    _bringForward(window);
}

void TKWindowList::_windowDidHide(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    std::erase_if(_visibleWindows, [&](const auto& entry) { return refersTo(entry, window); });
    // The window also leaves the key stack, so being shown again does not by itself make it a
    // candidate for key status.
    std::erase_if(_keyWindowStack, [&](const auto& entry) { return refersTo(entry, window); });
    if (keyWindow() == window) {
        // The record is cleared before the hook runs, and a successor is sought only after the
        // hook returns.
        _keyWindow.reset();
        window->resignKeyWindow();
        _restoreKeyWindow();
    }
}

void TKWindowList::_windowLevelDidChange(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    _bringForward(window);
}

void TKWindowList::_makeKeyWindow(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    if (!window->canBecomeKeyWindow()) {
        windowLog().error("Refusing to make %@ the key window: it cannot become key", window->description());
        return;
    }
    const std::shared_ptr<TKWindow> old = keyWindow();
    // Returning here keeps the hooks and the notification from running again for a window that is
    // already key.
    if (old == window) {
        return;
    }
    // Taking out any earlier entry before adding the new one keeps each window in the stack once,
    // at its latest turn. The old key window stays below it, ready to take over again.
    std::erase_if(_keyWindowStack, [&](const auto& entry) { return refersTo(entry, window); });
    _keyWindowStack.push_back(window);
    // Recorded before either hook runs; the old window then hears that it lost key status before
    // the new one hears that it gained it.
    _keyWindow = window;
    if (old) {
        old->resignKeyWindow();
    }
    _windowDidBecomeKey(window);
}

void TKWindowList::_windowDidBecomeKey(const std::shared_ptr<TKWindow>& window) {
    // The window's own hook runs before observers are told, both for a direct request and for a
    // restored window.
    window->becomeKeyWindow();
    NotificationCenter::defaultCenter()->post(std::string(TKWindowDidBecomeKeyNotification), window);
}

void TKWindowList::_windowWillDeallocate(const std::weak_ptr<Object>& window) {
    // The dying window's weak self still shares its control block, so it
    // identifies the key window even though neither can be locked any more.
    const bool wasKey = !window.owner_before(_keyWindow) && !_keyWindow.owner_before(window);
    // The dying window's references have already expired, so this sweep removes it too and the
    // search for a successor cannot meet it. It gets no resignKeyWindow call.
    _dropDeadWindows();
    if (wasKey) {
        _keyWindow.reset();
        _restoreKeyWindow();
    }
}

void TKWindowList::_resignKeyWindow(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    if (keyWindow() != window) {
        return;
    }
    // Without this the window, still visible and last in the stack, would be picked again at once
    // by _restoreKeyWindow.
    std::erase_if(_keyWindowStack, [&](const auto& entry) { return refersTo(entry, window); });
    _keyWindow.reset();
    window->resignKeyWindow();
    _restoreKeyWindow();
}

void TKWindowList::_bringForward(const std::shared_ptr<TKWindow>& window) {
    // The counter only rises, so the latest window to be shown or to change level gets the highest
    // number and stands in front within its level.
    window->_setOrderedFrontSequence(_nextOrderSequence++);
}

// The window key most recently before that is still showing and willing takes over.
void TKWindowList::_restoreKeyWindow() {
    for (auto entry = _keyWindowStack.rbegin(); entry != _keyWindowStack.rend(); ++entry) {
        std::shared_ptr<TKWindow> candidate = entry->lock();
        if (candidate && !candidate->isHidden() && candidate->canBecomeKeyWindow()) {
            // A reverse iterator's base lies one element further on, hence std::next. From A, B, C
            // with B chosen, erasing leaves A, C and the push gives A, C, B. Erasing invalidates
            // the loop's iterators, so the loop must not continue after it.
            _keyWindowStack.erase(std::next(entry).base());
            _keyWindowStack.push_back(candidate);
            _keyWindow = candidate;
            _windowDidBecomeKey(candidate);
            return;
        }
    }
}

// Compares by expiry alone, so it can run while a window is being destroyed.
void TKWindowList::_dropDeadWindows() {
    std::erase_if(_visibleWindows, [](const auto& entry) { return entry.expired(); });
    std::erase_if(_keyWindowStack, [](const auto& entry) { return entry.expired(); });
}
