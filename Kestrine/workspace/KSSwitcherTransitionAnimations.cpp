/*
 * Looks the pointer up afresh on each call, without handing over ownership.
 */
#include "workspace/KSSwitcherTransitionAnimations.h"

#include "base/KSShellServices.h"

KSSwitcherTransitionAnimations* KSRegisteredSwitcherTransitionAnimations() {
    return KSShellServices::current().workspace().switcherTransitionAnimations().get();
}
