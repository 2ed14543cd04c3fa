#pragma once

#include <memory>

class KSFullScreenAlertManager;
class KSMainWorkspace;
class KSMainWorkspaceTransaction;
class KSMainWorkspaceTransitionRequest;
class SWTransaction;

// The alerts' transactions, as the main workspace chooses among them: the
// workspace decides which step a request takes, the alerts area makes it;
// and the main screen's alert manager, which the alerts make for the workspace.
// The alerts implement it (`KSAlertWorkspaceTransactionProvider`) and the
// shell hands it to the workspace as it makes it. Main thread only.
class KSAlertTransactionProvider {
public:
    using Request = std::shared_ptr<KSMainWorkspaceTransitionRequest>;
    using Transaction = std::shared_ptr<KSMainWorkspaceTransaction>;

    virtual ~KSAlertTransactionProvider() = default;

    // The alert leaves and what the request names comes up from under it.
    virtual Transaction alertToAppsTransaction(const Request& request) = 0;
    // An alert comes up where no alert was.
    virtual Transaction appsToAlertTransaction(const Request& request) = 0;
    // The lock screen comes up over another alert.
    virtual Transaction alertToLockScreenTransaction(const Request& request) = 0;
    // One alert takes the place of another.
    virtual Transaction alertToAlertTransaction(const Request& request) = 0;
    // The transaction is one that brings an alert up, over applications or
    // over another alert.
    virtual bool bringsAnAlertUp(const SWTransaction& transaction) const = 0;

    // The alert manager of the main screen, made once as the workspace is
    // made, with the workspace's side of it as its delegate and first observer.
    virtual std::shared_ptr<KSFullScreenAlertManager>
    mainAlertManagerForWorkspace(const std::shared_ptr<KSMainWorkspace>& workspace) = 0;
};
