#pragma once

#include "car/KSCorvidAppToAppWorkspaceTransaction.h"

#include <memory>

class KSWorkspaceAlert;

// From what the car shows to an application a car alert stands in for: the
// alert comes up on the car once the application has really activated on
// the main display, and becomes the car's top display. When the application
// exits instead, the transaction ends without the alert. Main thread only.
class KSCorvidAppToImpersonatedAppWorkspaceTransaction final : public KSCorvidAppToAppWorkspaceTransaction {
public:
    static constexpr const char* kWaitingForActivationMilestone =
        "__waitingForAppToActivateToKickOffAlertActivationTransaction";
    static constexpr const char* kCommitMilestone = "commitTransaction";
    // Hosts the application's car scene while the commit waits for it, so
    // that what it draws on the car stays out of sight behind its alert.
    static constexpr const char* kCarSceneHostingRequester = "KSCorvidAppToImpersonatedAppWorkspaceTransaction";

    // The car request's primary application needs an impersonating alert.
    explicit KSCorvidAppToImpersonatedAppWorkspaceTransaction(
        std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);
    ~KSCorvidAppToImpersonatedAppWorkspaceTransaction() override;

    void noteWillActivateApplicationOnMainScreenUnderLock(
        const std::shared_ptr<KSWorkspaceApplication>& application, bool underLock) override;

protected:
    std::shared_ptr<KSWorkspaceEntity> _effectiveTopEntity() const override;
    void _doCommit() override;
    // The car shows the impersonating alert in place of the application.
    std::shared_ptr<KSUIAnimationController> _newAnimationFromAppToApp() override;
    std::shared_ptr<KSUIAnimationController> _newAnimationFromNowPlayingToApp() override;
    std::shared_ptr<KSUIAnimationController> _newAnimationFromLauncherToApp() override;

private:
    void _finishCommit();
    void _activationStateChanged();
    void _stopObserving();
    void _setCarSceneHostingEnabled(bool enabled) const;

    std::shared_ptr<KSWorkspaceAlert> _activatingAlert;
    std::shared_ptr<KSWorkspaceApplication> _mainScreenAppThatWillBeActivated;
    bool _observingActivation = false;
};
