#pragma once

#include "welkin/WKSAction.h"

#include <cstdint>

// A client tells the host that the user tapped the status bar it shows,
// naming the bar's style (a double-height bar's style names the activity
// behind it: a call, a recording, navigation); it expects no answer.
class WKUIStatusBarTapAction final : public WKSAction {
public:
    explicit WKUIStatusBarTapAction(std::int64_t statusBarStyle) : _statusBarStyle(statusBarStyle) {}

    std::int64_t statusBarStyle() const { return _statusBarStyle; }

private:
    const std::int64_t _statusBarStyle;
};
