#pragma once

#include "foundation/SingletonRegistry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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
    // Closes the menu, when one shows, and then runs `completion` (at once:
    // the menu here has no closing animation of its own).
    static void _dismissAnimatedWithCompletionHandler(bool, const std::function<void()>& completion) {
        _setPeekingOrShowing(false);
        if (completion) {
            completion();
        }
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<std::string> visibleWidget;
        bool peekingOrShowing = false;
    };
    static std::shared_ptr<State> shared() {
        return SharedInstance<State>::get([] { return std::make_shared<State>(); });
    }
};
