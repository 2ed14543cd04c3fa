#pragma once

#include "lock/KSAutoUnlockRule.h"

#include "foundation/Object.h"

#include <vector>

class KSLockScreenDisableAssertion;

// Keeps track of the live lock-screen disable assertions, without keeping any
// alive: their holders decide how long they last. While the lock screen is
// up and one is held, the interface auto-unlocks from every source.
class KSLockScreenDisabledAssertionManager final : public Object, public KSAutoUnlockRule {
public:
    void addLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion);
    // An assertion that is not held changes nothing.
    void removeLockScreenDisableAssertion(const KSLockScreenDisableAssertion* assertion);
    bool isLockScreenDisabledForAssertion() const { return !_disableLockScreenIfPossibleAssertions.empty(); }

    // The source does not matter.
    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;

    // "<KSLockScreenDisabledAssertionManager: 0x...; lockScreenDisabled = YES; assertions = (...)>"
    std::string description() const override;

private:
    // By identity; not owned.
    std::vector<const KSLockScreenDisableAssertion*> _disableLockScreenIfPossibleAssertions;
};
