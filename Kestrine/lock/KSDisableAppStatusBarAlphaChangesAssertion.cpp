#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"

#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarManager.h"

KSDisableAppStatusBarAlphaChangesAssertion::KSDisableAppStatusBarAlphaChangesAssertion(std::string reason)
    : KSBaseStatusBarChangeAssertion(std::move(reason)) {
    KSShellServices::current().statusBar().appStatusBarManager()->addDisableAppStatusBarAlphaChangesAssertion(this);
}

KSDisableAppStatusBarAlphaChangesAssertion::~KSDisableAppStatusBarAlphaChangesAssertion() {
    KSDisableAppStatusBarAlphaChangesAssertion::invalidate();
}

void KSDisableAppStatusBarAlphaChangesAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    _valid = false;
    if (const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        manager->removeDisableAppStatusBarAlphaChangesAssertion(this);
    }
}
