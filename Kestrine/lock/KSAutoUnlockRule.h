#pragma once

// Whether an unlock of the interface from a source may skip the lock screen.
class KSAutoUnlockRule {
public:
    virtual ~KSAutoUnlockRule() = default;
    virtual bool shouldAutoUnlockForSource(int source) const = 0;
};
