#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAlertItem;
class KSLockScreenActionContext;

// Makes the lock-screen action contexts of the things shown over the lock
// screen. One per process.
class KSLockScreenActionContextFactory final : public Object {
public:
    static std::shared_ptr<KSLockScreenActionContextFactory> sharedInstance();

    // The action of a modal alert item over the lock screen: after a real
    // unlock (no passcode bypass) it calls the item's performUnlockAction.
    // Named by the item's lock label.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) const;
};
