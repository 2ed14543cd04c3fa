#pragma once

// The status-bar style over the home screen.
inline long KSHomeScreenStatusBarStyle() {
    constexpr long kHomeScreenStatusBarStyle = 303;
    return kHomeScreenStatusBarStyle;
}
