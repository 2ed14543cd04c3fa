#pragma once

#include "welkin/WKApplicationUpdateScenesTransaction.h"

#include <memory>
#include <string>

class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class KSWorkspaceTransitionRequest;
class WKSMutableSceneSettings;
class WKSDisplay;
class WKSSceneClientSettings;

// Brings one application's scene to what a transition request asks: it works
// out the scene's identifier, settings, client settings and transition
// context from the request's application context, and the scene host
// launches the process when needed and makes the update. The application's
// one-shot activation state is consumed by the commit; the activation result
// is sent from here only when asked for. Main thread only.
class KSApplicationSceneUpdateTransaction : public WKApplicationUpdateScenesTransaction {
public:
    // Every argument is required, and the application must have a bundle
    // identifier. Finalizes the request.
    KSApplicationSceneUpdateTransaction(std::shared_ptr<KSWorkspaceApplication> application,
                                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request);

    const std::shared_ptr<KSWorkspaceApplication>& application() const { return _appContext; }
    const std::string& sceneIdentifier() const { return _sceneIdentifier; }
    const std::shared_ptr<WKSMutableSceneSettings>& sceneSettings() const { return _settings; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    bool isSuspendedActivation() const { return _suspendedActivation; }

    // false at first: whoever made the transaction reports the activation.
    bool shouldSendActivationResult() const { return _shouldSendActivationResult; }
    void setShouldSendActivationResult(bool send) { _shouldSendActivationResult = send; }

protected:
    // "Application", "SceneID", "Display", "Launch Suspended", and the
    // actions that travel with the update ("Action" or "Actions").
    Value::Dictionary _customizedDescriptionProperties() const override;

    void _didComplete() override;
    void _performSynchronizedCommit(const std::shared_ptr<WKApplicationProcess>& process) override;
    void _noteWillCommitUpdateForScene(const std::shared_ptr<WKScene>& scene) override;
    void _noteDidCommitUpdateForScene(const std::shared_ptr<WKScene>& scene) override;

private:
    friend struct KSApplicationSceneUpdateTransactionTestApi;

    void _sendActivationResultWithSuccess(bool success);
    void _clearApplicationActivationState();

    const std::shared_ptr<KSWorkspaceApplication> _appContext;
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext> _transitionContext;
    std::shared_ptr<WKSDisplay> _display;
    std::string _sceneIdentifier;
    std::shared_ptr<WKSMutableSceneSettings> _settings;
    std::shared_ptr<WKSSceneTransitionContext> _sceneTransitionContext;
    std::shared_ptr<const WKSSceneClientSettings> _clientSettings;
    bool _suspendedActivation = false;
    bool _shouldSendActivationResult = false;
};
