#pragma once

#include <memory>

class KSCorvidAppToAppWorkspaceTransaction;
class KSCorvidScreenController;
class KSCorvidToAppWorkspaceTransaction;
class KSWorkspaceEntity;
class KSWorkspaceTransitionRequest;

// The car screen's side of an application switch on the main display: the
// application when it can show on the car, its now playing for a media
// application, else the launcher; and the car alert that stands in for an
// application, when one comes or goes. The caller adds the transaction as a
// child of the main display's transaction. Main thread only.
class KSCorvidAppToAppWorkspaceTransactionFactory final {
public:
    // The main request must be finalized (the main display's transaction was
    // made) and the controller given; switching between two applications
    // that car alerts stand in for is not supported.
    static std::shared_ptr<KSCorvidAppToAppWorkspaceTransaction>
    newTransactionWithMainDisplayTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& mainRequest,
        const std::shared_ptr<KSCorvidScreenController>& controller, bool underLock);

    // What the car shows in its primary role for the main display's request.
    static std::shared_ptr<KSWorkspaceEntity>
    corvidEntityForMainDisplayTransitionRequest(const KSWorkspaceTransitionRequest& mainRequest,
                                                const KSCorvidScreenController& controller);
};

// The car screen's side of an application switch that takes a car alert
// down. Nothing when the alert stands in for the very application coming to
// the front: it stays. Main thread only.
class KSCorvidAlertToAppWorkspaceTransactionFactory final {
public:
    static std::shared_ptr<KSCorvidToAppWorkspaceTransaction> newTransactionWithMainDisplayTransitionRequest(
        const std::shared_ptr<KSWorkspaceTransitionRequest>& mainRequest,
        const std::shared_ptr<KSCorvidScreenController>& controller,
        const std::shared_ptr<class KSWorkspaceAlert>& alert);
};
