/*
 * Implements the shared description of freeze assertions and the kind that freezes touch handling,
 * which registers on construction and unregisters on invalidation or destruction.
 */
#include "statusbar/KSBaseStatusBarChangeAssertion.h"

#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarManager.h"

#include <fmt/format.h>

std::string KSBaseStatusBarChangeAssertion::description() const {
    return fmt::format("<{}:{} = reason:{}>", className(), static_cast<const void*>(this), _reason);
}

KSDisableAppStatusBarUserInteractionChangesAssertion::KSDisableAppStatusBarUserInteractionChangesAssertion(
    std::string reason)
    : KSBaseStatusBarChangeAssertion(std::move(reason)) {
    KSShellServices::current().statusBar().appStatusBarManager()->addDisableAppStatusBarUserInteractionChangesAssertion(
        this);
}

KSDisableAppStatusBarUserInteractionChangesAssertion::~KSDisableAppStatusBarUserInteractionChangesAssertion() {
    // The manager holds a raw pointer, so it must be dropped before this object goes away.
    KSDisableAppStatusBarUserInteractionChangesAssertion::invalidate();
}

void KSDisableAppStatusBarUserInteractionChangesAssertion::invalidate() {
    // No validity flag is kept here: an explicit invalidate() followed by destruction asks the
    // manager to remove the same pointer twice.
    if (const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        manager->removeDisableAppStatusBarUserInteractionChangesAssertion(this);
    }
}
