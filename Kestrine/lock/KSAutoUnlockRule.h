#pragma once

#include "workspace/KSLockSource.h"

// Whether an unlock of the interface from a source may skip the lock screen.
class KSAutoUnlockRule {
public:
    virtual ~KSAutoUnlockRule() = default;
    virtual bool shouldAutoUnlockForSource(KSUnlockSource source) const = 0;
};
