#pragma once

#include "workspace/KSLockScreenTransactionProvider.h"

// The lock screen's side of the main workspace, over the shell's lock screen
// manager, lock state aggregator and passcode controller.
class KSLockScreenWorkspaceTransactionProvider final : public KSLockScreenTransactionProvider {
public:
    std::shared_ptr<KSFullScreenAlert> lockScreenAlert() const override;
    void setFlagForLockScreenActivationSetting(SWSettingFlag flag, std::uint32_t setting) override;
    bool isLockScreen(const KSFullScreenAlert& alert) const override;
    bool isUILocked() const override;
    bool isUILockedIfMade() const override;
    bool isLockScreenInScreenOffModeIfMade() const override;
    bool hasAnyLockState() const override;
    std::uint64_t lockState() const override;
    bool isInLostModeIfMade() const override;
    bool isLockScreenShowingMediaControlsIfMade(const KSFullScreenAlert& alert) const override;

    void lockUIFromSourceWithOptions(KSLockSource source, const KSUILockOptions& options) override;
    bool unlockUIFromSourceWithOptions(KSUnlockSource source, const KSUIUnlockOptions& options) override;
    bool unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                     const UnlockCompletion& completion) override;
    void setPasscodeVisibleAnimated(bool visible, bool animated) override;
    bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const override;
    void checkPasscodeCompliance() override;

    Transaction lockScreenToAppsTransaction(const Request& request) override;
    Transaction lockScreenToAlertTransaction(const Request& request) override;
    Transaction appActivationUnderLockScreenTransaction(const Request& request) override;
    Transaction returnToLockScreenTransaction(const Request& request) override;
};
