#pragma once

#include "car/KSCorvidToAppWorkspaceTransaction.h"

#include <memory>
#include <string>

class KSAlert;

// A car alert goes and the car shows the main display's new primary
// application (or its now playing, or the launcher). The car shows the new
// content first; the alert goes at once, or, when it is marked to go after
// the next launch, once the application's main-display scenes have updated,
// and never before its own out-animation ended. A child of a main-display
// transaction. Main thread only.
class KSCorvidAlertToAppWorkspaceTransaction : public KSCorvidToAppWorkspaceTransaction {
public:
    static constexpr const char* kAlertDeactivationMilestone = "AnimatingAlertDeactivationLegacy";

    // The request's alert to deactivate is required.
    explicit KSCorvidAlertToAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);
    ~KSCorvidAlertToAppWorkspaceTransaction() override;

    const std::shared_ptr<KSAlert>& alert() const { return _alert; }
    std::string debugDescription() const;

    // KSMainScreenApplicationSceneTransactionObserver.
    void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;
    void mainScreenApplicationSceneDidCommit(
        const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) override;

protected:
    void _begin() override;
    // The alert's deactivation finished.
    virtual void _alertDidDeactivate() {}
    void _deactivateAlertIfNecessary();

private:
    void _alertAnimationComplete();

    std::shared_ptr<KSAlert> _alert;
    bool _waitingForAppActivation = false;
    bool _deactivateAfterNextLaunch = false;
    bool _animatingAlertSuspension = false;
    bool _deactivationAdded = false;
    bool _observingAlertAnimation = false;
};
