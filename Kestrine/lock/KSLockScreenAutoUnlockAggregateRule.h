#pragma once

#include "lock/KSAutoUnlockComposableRule.h"

#include <memory>

class KSFUserAuthenticationController;
class KSSyncController;

// The lock manager's whole auto-unlock answer: never while the user is not
// authenticated or while a restore or reset of the device is under way;
// otherwise true as soon as a member rule says so.
class KSLockScreenAutoUnlockAggregateRule final : public KSAutoUnlockComposableRule {
public:
    // With the shared sync controller.
    explicit KSLockScreenAutoUnlockAggregateRule(std::shared_ptr<KSFUserAuthenticationController> controller);
    KSLockScreenAutoUnlockAggregateRule(std::shared_ptr<KSFUserAuthenticationController> controller,
                                        std::shared_ptr<KSSyncController> syncController);

    const std::shared_ptr<KSFUserAuthenticationController>& userAuthenticationController() const {
        return _userAuthenticationController;
    }
    std::shared_ptr<KSSyncController> syncController() const { return _syncController.lock(); }
    void setSyncController(std::weak_ptr<KSSyncController> syncController) {
        _syncController = std::move(syncController);
    }

    bool shouldAutoUnlockForSource(KSUnlockSource source) const override;

private:
    const std::shared_ptr<KSFUserAuthenticationController> _userAuthenticationController;
    // Not held: the shell owns it.
    std::weak_ptr<KSSyncController> _syncController;
};
