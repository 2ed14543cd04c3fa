/*
 * Asserts on just two of the nine pairs of states and lets the rest through, so setting the same
 * state again, or going from finishing back to running, passes.
 */
#include "multitasking/KSSideSwitcherTransitionState.h"

#include "foundation/InternalInconsistencyException.h"

void KSSideSwitcherCheckTransitionStateChange(KSSideSwitcherTransitionState from, KSSideSwitcherTransitionState to) {
    KS_ASSERT(!(from == KSSideSwitcherTransitionState::Idle && to == KSSideSwitcherTransitionState::Finishing),
              "Illegal transition state change (idle -> finishing). Must enter `running` state first");
    KS_ASSERT(!(from == KSSideSwitcherTransitionState::Running && to == KSSideSwitcherTransitionState::Idle),
              "Illegal transition state change (running -> idle). Must enter `finishing` state first");
}
