#pragma once

#include "workspace/KSToAppsWorkspaceTransaction.h"

#include <memory>

class KSCorvidWorkspaceProvider;
class KSDisableActiveInterfaceOrientationChangeAssertion;

// Brings an application back on screen after its process exited while it
// was marked to relaunch after exiting. When the old process is still the
// front-most application, the relaunch waits for its scene to be destroyed.
// With an alert up, the relaunch happens occluded: without animation, and
// the interface orientation is held still until the transaction goes. (An
// application to come back suspended is launched in the background instead,
// see KSMainWorkspace::selectTransactionForAppRelaunch.) Main queue only.
class KSRelaunchAppWorkspaceTransaction : public KSToAppsWorkspaceTransaction {
public:
    // The transaction for the request: the setup application's own variant
    // when it is the one relaunched. The request must carry an application
    // marked "relaunchAfterExiting" or "suspended" (a programming error otherwise).
    static std::shared_ptr<KSRelaunchAppWorkspaceTransaction>
    withTransitionRequest(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    // Use withTransitionRequest.
    explicit KSRelaunchAppWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSRelaunchAppWorkspaceTransaction() override;

    const std::shared_ptr<KSWorkspaceApplication>& toApp() const { return _toApp; }
    bool willBeOccluded() const { return _willBeOccluded; }
    // The car screen's side, asked for the application's still picture on
    // the active car screen when it may run there; none without one.
    std::shared_ptr<KSCorvidWorkspaceProvider> corvid() const { return _corvid.lock(); }
    void setCorvid(const std::shared_ptr<KSCorvidWorkspaceProvider>& corvid) { _corvid = corvid; }

protected:
    // The base's, with "willBeOccluded" and "animation".
    Value::Dictionary _customizedDescriptionProperties() const override;

    void _begin() override;
    void _didComplete() override;
    // None when occluded; else the application's still picture, without motion.
    std::shared_ptr<KSUIAnimationController> _setupAnimation() override;
    // An animation still waiting for the application is ended on a later
    // turn; the transaction stays until then.
    void _handleApplicationUpdateScenesTransactionFailed(
        const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction) override;

    void _handleAppRelaunch(const std::shared_ptr<KSWorkspaceApplication>& application);

private:
    void _cleanUpAnimation();
    std::shared_ptr<KSUIAnimationController> _animationForApp(const std::shared_ptr<KSWorkspaceApplication>& app);

    bool _willBeOccluded = false;
    std::shared_ptr<KSDisableActiveInterfaceOrientationChangeAssertion>
        _disableActiveOrientationChangeAssertion;
    std::shared_ptr<KSWorkspaceApplication> _toApp;
    std::weak_ptr<KSCorvidWorkspaceProvider> _corvid;
};
