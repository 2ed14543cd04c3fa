/*
 * Keeps a list of raw pointers to the live assertions and answers the auto-unlock question from
 * whether that list is empty. Each assertion must be removed before it is destroyed, because
 * description() calls through the stored pointers.
 */
#include "lock/KSLockScreenDisabledAssertionManager.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenDisableAssertion.h"
#include "lock/KSLockScreenManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <algorithm>

void KSLockScreenDisabledAssertionManager::addLockScreenDisableAssertion(
    const KSLockScreenDisableAssertion* assertion) {
    if (!assertion) {
        return;
    }
    KSLogCommon().info("Adding lock screen disable assertion %@", assertion->description());
    // An assertion is listed once however often it is added, so a single removal is enough to let
    // go of it.
    if (std::find(_disableLockScreenIfPossibleAssertions.begin(),
                  _disableLockScreenIfPossibleAssertions.end(),
                  assertion) == _disableLockScreenIfPossibleAssertions.end()) {
        _disableLockScreenIfPossibleAssertions.push_back(assertion);
    }
}

void KSLockScreenDisabledAssertionManager::removeLockScreenDisableAssertion(
    const KSLockScreenDisableAssertion* assertion) {
    if (!assertion) {
        return;
    }
    KSLogCommon().info("Removing lock screen disable assertion %@", assertion->description());
    std::erase(_disableLockScreenIfPossibleAssertions, assertion);
}

bool KSLockScreenDisabledAssertionManager::shouldAutoUnlockForSource(KSUnlockSource) const {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Without a manager, or with something other than a lock screen as the active alert, the
    // answer is no even while assertions are held.
    return manager && manager->isLockScreenActive() && isLockScreenDisabledForAssertion();
}

std::string KSLockScreenDisabledAssertionManager::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(isLockScreenDisabledForAssertion(), "lockScreenDisabled");
    if (isLockScreenDisabledForAssertion()) {
        std::string assertions;
        for (const auto* assertion : _disableLockScreenIfPossibleAssertions) {
            // The separator goes before each entry but the first: two assertions A and B give "(A,
            // B)".
            assertions += (assertions.empty() ? "" : ", ") + assertion->description();
        }
        builder.appendStringWithName("(" + assertions + ")", "assertions");
    }
    return builder.build();
}
