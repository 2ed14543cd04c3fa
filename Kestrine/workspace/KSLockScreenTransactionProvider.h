#pragma once

#include <memory>

class KSFullScreenAlert;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;

// The lock screen as the main workspace's transaction selection sees it: the
// lock screen's alert, whether its interface is locked, and the lock
// screen's transactions. The lock screen implements it
// (`KSLockScreenWorkspaceTransactionProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSLockScreenTransactionProvider {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    using Transaction = std::shared_ptr<KSMainWorkspaceTransaction>;

    virtual ~KSLockScreenTransactionProvider() = default;

    // The lock screen's view controller, as the alert it is.
    virtual std::shared_ptr<KSFullScreenAlert> lockScreenAlert() const = 0;
    // The alert is a lock screen (of any kind).
    virtual bool isLockScreen(const KSFullScreenAlert& alert) const = 0;
    // The lock screen manager's interface lock.
    virtual bool isUILocked() const = 0;

    // The lock screen leaves and what the request names comes up from under it.
    virtual Transaction lockScreenToAppsTransaction(const Request& request) = 0;
    // An alert takes the lock screen's place.
    virtual Transaction lockScreenToAlertTransaction(const Request& request) = 0;
    // What the request names comes up beneath the lock screen.
    virtual Transaction appActivationUnderLockScreenTransaction(const Request& request) = 0;
    // The lock screen comes back over what the request leaves behind.
    virtual Transaction returnToLockScreenTransaction(const Request& request) = 0;
};
