#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <memory>

class TKStatusBarStyleRequest;

// How the shell's fake status bar changes while an application zooms.
enum class KSAppStatusBarTransitionKind : std::int64_t {
    None = 0,    // no fake bar
    FadeIn = 1,  // the fake bar fades in
    FadeOut = 2, // the fake bar fades out
    Persist = 3, // the fake bar stays
    Slide = 4,
};

// The status bar at the start and the end of an application's transition,
// and how the shell's fake bar goes from one to the other.
struct KSAppStatusBarTransitionInfo {
    std::shared_ptr<const TKStatusBarStyleRequest> startStyleRequest;
    std::shared_ptr<const TKStatusBarStyleRequest> endStyleRequest;
    TKInterfaceOrientation startOrientation = TKInterfaceOrientation::Portrait;
    TKInterfaceOrientation endOrientation = TKInterfaceOrientation::Portrait;
    KSAppStatusBarTransitionKind transitionKind = KSAppStatusBarTransitionKind::None;
    // The application's own status bar shows inside the zooming scene.
    bool zoomOther = false;
};
