#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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

    // "<KSAppStatusBarTransitionInfo:0x... transition=fade-in : orientation=1 : styleRequest=...>":
    // an orientation or request that does not change is printed once, one
    // that does as "start -> end".
    std::string description() const;
};

// "<TKStatusBarStyleRequest:0x... style=0 legacy=0 legibility=0 fgColor=...>";
// none for no request.
std::optional<std::string> KSStatusBarStyleRequestDescription(const std::shared_ptr<const TKStatusBarStyleRequest>& request);
