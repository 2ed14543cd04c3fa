#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"

#include "statusbar/KSAppStatusBarManager.h"

KSDisableAppStatusBarAlphaChangesAssertion::KSDisableAppStatusBarAlphaChangesAssertion(std::string reason)
    : KSBaseStatusBarChangeAssertion(std::move(reason)) {
    KSAppStatusBarManager::sharedInstance()->_addDisableAppStatusBarAlphaChangesAssertion(this);
}

KSDisableAppStatusBarAlphaChangesAssertion::~KSDisableAppStatusBarAlphaChangesAssertion() {
    KSDisableAppStatusBarAlphaChangesAssertion::invalidate();
}

void KSDisableAppStatusBarAlphaChangesAssertion::invalidate() {
    if (!_valid) {
        return;
    }
    _valid = false;
    if (const auto manager = KSAppStatusBarManager::sharedInstanceIfExists()) {
        manager->_removeDisableAppStatusBarAlphaChangesAssertion(this);
    }
}
