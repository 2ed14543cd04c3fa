#pragma once

#include "workspace/KSLockSource.h"

#include "sillwork/SWSettingFlag.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSFullScreenAlert;
class KSLockScreenUnlockRequest;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class KSWorkspaceTransitionRequest;
struct KSUILockOptions;
struct KSUIUnlockOptions;

// The lock screen as the main workspace sees it: the lock screen's alert,
// whether its interface is locked, its locks and unlocks, and the lock
// screen's transactions. The lock screen implements it
// (`KSLockScreenWorkspaceTransactionProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSLockScreenTransactionProvider {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    using Transaction = std::shared_ptr<KSMainWorkspaceTransaction>;
    using UnlockCompletion = std::function<void(bool unlocked)>;

    virtual ~KSLockScreenTransactionProvider() = default;

    // The lock screen's view controller, as the alert it is.
    virtual std::shared_ptr<KSFullScreenAlert> lockScreenAlert() const = 0;
    // Sets one of the lock screen's activation settings (`KSActivationSettings`).
    virtual void setFlagForLockScreenActivationSetting(SWSettingFlag flag, std::uint32_t setting) = 0;
    // The alert is a lock screen (of any kind).
    virtual bool isLockScreen(const KSFullScreenAlert& alert) const = 0;
    // The lock screen manager's interface lock.
    virtual bool isUILocked() const = 0;
    // The same, false while there is no lock screen manager yet (none is made).
    virtual bool isUILockedIfMade() const = 0;
    // The lock screen shows in its screen-off mode; false while there is no
    // lock screen manager or no lock screen (none is made).
    virtual bool isLockScreenInScreenOffModeIfMade() const = 0;
    // The device's aggregate lock state holds any lock.
    virtual bool hasAnyLockState() const = 0;
    // The aggregate lock state's bits (1 the UI locked, 2 the passcode locked,
    // 4 blocked; 0 without a lock).
    virtual std::uint64_t lockState() const = 0;
    // The lock screen manager holds the device in lost mode; false while there
    // is no lock screen manager (none is made).
    virtual bool isInLostModeIfMade() const = 0;
    // The UI is locked and `alert` is a lock screen showing its media
    // controls; false while there is no lock screen manager (none is made).
    virtual bool isLockScreenShowingMediaControlsIfMade(const KSFullScreenAlert& alert) const = 0;

    // The lock screen manager's locks and unlocks.
    virtual void lockUIFromSourceWithOptions(KSLockSource source, const KSUILockOptions& options) = 0;
    // true when the UI was unlocked or the passcode was put up for it.
    virtual bool unlockUIFromSourceWithOptions(KSUnlockSource source, const KSUIUnlockOptions& options) = 0;
    // true when a real attempt started and is pending; `completion` is called once.
    virtual bool unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
                                             const UnlockCompletion& completion) = 0;
    virtual void setPasscodeVisibleAnimated(bool visible, bool animated) = 0;
    // The locked lock screen takes the request itself (true) or leaves it to the workspace.
    virtual bool handleTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const = 0;
    // Back on the home screen: the management profiles' passcode rules are checked.
    virtual void checkPasscodeCompliance() = 0;

    // The lock screen leaves and what the request names comes up from under it.
    virtual Transaction lockScreenToAppsTransaction(const Request& request) = 0;
    // An alert takes the lock screen's place.
    virtual Transaction lockScreenToAlertTransaction(const Request& request) = 0;
    // What the request names comes up beneath the lock screen.
    virtual Transaction appActivationUnderLockScreenTransaction(const Request& request) = 0;
    // The lock screen comes back over what the request leaves behind.
    virtual Transaction returnToLockScreenTransaction(const Request& request) = 0;
};
