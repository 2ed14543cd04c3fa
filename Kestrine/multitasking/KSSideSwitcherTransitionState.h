#pragma once

#include <cstdint>

// Where a side-switcher transition stands. A transition is under way while
// it runs or finishes.
enum class KSSideSwitcherTransitionState : std::uint64_t { Idle = 0, Running = 1, Finishing = 2 };

inline bool KSSideSwitcherIsTransitioning(KSSideSwitcherTransitionState state) {
    return state == KSSideSwitcherTransitionState::Running || state == KSSideSwitcherTransitionState::Finishing;
}

// Idle to finishing and running to idle are programming errors (asserted).
void KSSideSwitcherCheckTransitionStateChange(KSSideSwitcherTransitionState from, KSSideSwitcherTransitionState to);
