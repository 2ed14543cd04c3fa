#pragma once

#include "foundation/SingletonRegistry.h"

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

private:
    struct State {
        std::mutex mutex;
        std::optional<std::string> visibleWidget;
    };
    static std::shared_ptr<State> shared() {
        return SharedInstance<State>::get([] { return std::make_shared<State>(); });
    }
};
