#pragma once

#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerDelegate.h"

#include "foundation/Object.h"
#include "welkin/WKDisplayManagerObserver.h"
#include "welkin/WKProcessManagerObserver.h"
#include "welkin/WKSceneManagerDelegate.h"
#include "welkin/WKSceneManagerObserver.h"
#include "welkin/WKWorkspaceDelegate.h"

#include <memory>
#include <string>
#include <vector>

class WKSDisplay;

// The one object through which the shell hears the scene host about scenes:
// it keeps one scene manager per display (the main display's is a
// KSMainDisplaySceneManager, a car display's a KSCarDisplaySceneManager),
// forwards every scene callback to the manager of the scene's display,
// serves the scene requests that daemons send through their workspaces, and
// tells the status-bar style overrides when the main display's foreground
// applications change. A registry singleton; main thread only.
class KSSceneManagerCoordinator final : public Object,
                                        public WKSceneManagerDelegate,
                                        public WKSceneManagerObserver,
                                        public WKDisplayManagerObserver,
                                        public WKProcessManagerObserver,
                                        public WKWorkspaceDelegate,
                                        public KSSceneManagerDelegate {
public:
    // Made once; scenes the host already has are classified as new ones.
    // The main display's manager (made with the coordinator when needed).
    static std::shared_ptr<KSMainDisplaySceneManager> mainDisplaySceneManager();

    // Made and started in one call: it becomes the scene host's delegate and
    // takes the displays and processes there are. `place` is handed the
    // coordinator before it starts, so that the scene managers it makes find
    // it where they ask for it.
    static std::shared_ptr<KSSceneManagerCoordinator>
    create(const std::function<void(const std::shared_ptr<KSSceneManagerCoordinator>&)>& place);
    // Use create().
    KSSceneManagerCoordinator() = default;
    ~KSSceneManagerCoordinator() override;

    // The manager registered for `display`; nullptr when there is none (one is never made here).
    std::shared_ptr<KSSceneManager> sceneManagerForDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    void removeManagerForDisplay(const std::shared_ptr<WKSDisplay>& display);

    std::string description() const override;

    // Scene-manager delegate and observer: forwarded to the display's manager.
    std::int64_t sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>& manager,
                                                   const std::shared_ptr<WKScene>& scene) override;
    std::shared_ptr<WKSSceneTransitionContext>
    sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<WKSceneManager>& manager,
                                                       const std::shared_ptr<WKScene>& scene) override;
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    void sceneManagerSceneDidReceiveActions(const std::shared_ptr<WKSceneManager>& manager,
                                            const std::shared_ptr<WKScene>& scene,
                                            const std::vector<std::shared_ptr<WKSAction>>& actions) override;
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& manager,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>& client) override;
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        std::uint64_t transactionID, bool success) override;
    void sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                      const std::shared_ptr<WKScene>& scene) override;
    void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                     const std::shared_ptr<WKScene>& scene) override;

    void displayManagerWillConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                          const std::shared_ptr<WKSDisplay>& display) override;
    void processManagerDidAddProcess(const std::shared_ptr<WKProcessManager>& manager,
                                     const std::shared_ptr<WKProcess>& process) override;
    void processManagerDidRemoveProcess(const std::shared_ptr<WKProcessManager>& manager,
                                        const std::shared_ptr<WKProcess>& process) override;

    // Daemons' scene requests. Creation is refused for application processes
    // and processes without the scene-request entitlement.
    void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        const CreateSceneCompletion& completion) override;
    void workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const DestroySceneCompletion& completion) override;

    void sceneManagerSceneWillTransitionToState(const std::shared_ptr<KSSceneManager>& manager,
                                                const std::shared_ptr<WKScene>& scene,
                                                std::uint64_t state) override;

private:
    void _start();
    std::shared_ptr<KSSceneManager>
    _sceneManagerForDisplayCreatingIfNecessary(const std::shared_ptr<WKSDisplay>& display, bool create);
    std::shared_ptr<KSSceneManager> _managerOfScene(const std::shared_ptr<WKScene>& scene) const;
    void _destroySceneManagerIfNecessary(const std::shared_ptr<KSSceneManager>& manager);
    void _createSceneForWorkspace(const std::shared_ptr<WKWorkspace>& workspace,
                                  const std::string& identifier,
                                  const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
                                  const CreateSceneCompletion& completion);

    std::vector<std::pair<std::shared_ptr<WKSDisplay>, std::shared_ptr<KSSceneManager>>>
        _displayToSceneManagers;
};
