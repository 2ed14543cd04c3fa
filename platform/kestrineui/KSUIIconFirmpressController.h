#pragma once

#include "foundation/SingletonRegistry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TKWindow;

// The firm-press menu of home-screen icons, whose quick-action platter may
// show an application's widget. Main thread.
class KSUIIconFirmpressController final {
public:
    KSUIIconFirmpressController() = delete;

    // Whether the widget shows in a platter now.
    static bool _isWidgetVisible(const std::string& bundleIdentifier) {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        return state->visibleWidget == bundleIdentifier;
    }
    // Set as a platter with a widget opens (the widget) and closes (none).
    static void _setVisibleWidget(std::optional<std::string> bundleIdentifier) {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        state->visibleWidget = std::move(bundleIdentifier);
    }

    // Whether an icon's quick-action menu is peeking or fully shown.
    static bool _isPeekingOrShowing() {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        return state->peekingOrShowing;
    }
    // Set as a menu begins to peek (YES) and once it has gone (NO).
    static void _setPeekingOrShowing(bool peekingOrShowing) {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        state->peekingOrShowing = peekingOrShowing;
    }
    // Closes the menu, when one shows, and then runs `completion`: once the
    // menu has gone (KSUIAppIconFirmpressController), at once without one.
    static void _dismissAnimatedWithCompletionHandler(bool animated, const std::function<void()>& completion) {
        DismissHandler dismiss;
        {
            const auto state = shared();
            std::lock_guard lock(state->mutex);
            dismiss = state->dismissHandler;
        }
        if (dismiss) {
            dismiss(animated, completion);
            return;
        }
        _setPeekingOrShowing(false);
        if (completion) {
            completion();
        }
    }
    // Set by the menu that peeks or shows (and cleared as it goes): how a
    // dismissal asked here reaches it.
    using DismissHandler = std::function<void(bool animated, std::function<void()> completion)>;
    static void _setDismissHandler(DismissHandler handler) {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        state->dismissHandler = std::move(handler);
    }

    // The windows of the menu that peeks or shows, in the order they were
    // made; empty while none does. Held weakly: the menu owns them.
    static std::vector<std::shared_ptr<TKWindow>> _windows() {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        std::vector<std::shared_ptr<TKWindow>> windows;
        for (const auto& window : state->windows) {
            if (auto live = window.lock()) {
                windows.push_back(std::move(live));
            }
        }
        return windows;
    }
    // Set by the menu as it makes its windows (and cleared as it lets go of them).
    static void _setWindows(const std::vector<std::shared_ptr<TKWindow>>& windows) {
        const auto state = shared();
        std::lock_guard lock(state->mutex);
        state->windows.assign(windows.begin(), windows.end());
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<std::string> visibleWidget;
        bool peekingOrShowing = false;
        DismissHandler dismissHandler;
        std::vector<std::weak_ptr<TKWindow>> windows;
    };
    static std::shared_ptr<State> shared() {
        return SharedInstance<State>::get([] { return std::make_shared<State>(); });
    }
};
