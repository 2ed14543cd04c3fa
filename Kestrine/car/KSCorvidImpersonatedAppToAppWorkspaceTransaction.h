#pragma once

#include "car/KSCorvidAppToAppWorkspaceTransaction.h"

#include <memory>

class KSAlert;
class KSAlertChangeTransaction;

// From an application a car alert stands in for (the alert is the car's
// active alert) to another application, now playing or the launcher: the
// alert goes once the car has moved on. When the new application fails to
// launch, the alert's deactivation fails with "App failed to launch" and the
// alert stays. Main thread only.
class KSCorvidImpersonatedAppToAppWorkspaceTransaction final : public KSCorvidAppToAppWorkspaceTransaction {
public:
    explicit KSCorvidImpersonatedAppToAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSAlertChangeTransaction>& deactivateAlertTransaction() const {
        return _deactivateAlertTransaction;
    }

    void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;
    // The alert goes once the car's animation is over.
    void animationControllerDidFinishAnimation(
        const std::shared_ptr<KSUIAnimationController>& controller) override;

    static constexpr const char* kAnimationKeepAliveMilestone = "animationKeepAlive";

protected:
    void _doCommit() override;
    // The car leaves the impersonating alert for the new content.
    std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToApp() override;
    std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToNowPlaying() override;
    std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToLauncher() override;

private:
    void _deactivateAlertIfPossible();
    void _handleFailureToLaunch();

    std::shared_ptr<KSAlert> _deactivatingAlert;
    std::shared_ptr<KSAlertChangeTransaction> _deactivateAlertTransaction;
};
