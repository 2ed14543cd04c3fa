#pragma once

#include "foundation/Object.h"
#include "scenes/KSSceneBackgroundedStatusAssertion.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "sillwork/SWCopyingCacheSet.h"
#include "welkin/WKScene.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSApplication;
class KSPolicyAggregator;
class KSSceneBackgroundedStatusAssertion;
class KSSceneLayoutViewController;
class KSSceneLayoutWindow;
class KSSceneManagerDelegate;
class KSWindowLayoutStrategy;
class KSWorkspaceApplication;
class KSWorkspaceApplicationTransitionContext;
class TKScreen;
class WKSAction;
class WKSDisplay;
class WKSSceneClientSettings;
class WKSSceneClientSettingsDiff;
class WKSSceneSettings;
class WKSSceneSnapshotAction;
class WKSSceneSnapshotRequest;
class WKSSceneSnapshotRequestAction;
class WKSSceneTransitionContext;
class WKSceneClient;
class WKSceneManager;
class WKSceneSnapshotContext;

// The shell's bookkeeping of one display's scenes. The coordinator forwards
// every scene callback of the host for the display here; the manager sorts
// each scene by the kind of client that owns it, follows which other
// applications' scenes are in the foreground and which of those are
// reported as such, keeps their snapshots in step with their updates, and
// owns the display's scene-layout window and layout controller. Subclasses
// adapt the hooks per display. Main thread only.
class KSSceneManager : public Object, public KSSceneLayoutViewControllerDelegate {
public:
    using Scenes = SWCopyingCacheSet<WKScene>::ImmutableSet;

    static constexpr std::string_view kAlertSceneWorkspaceIdentifier = "KSAlertScene";
    static constexpr std::string_view kWindowSceneWorkspaceIdentifier = "com.orvane.welkin.ui.window-scene";
    static constexpr double kSnapshotActionExpirationInterval = 5.0;

    // `screen` is the screen that shows the display; nullptr when none does.
    // Once that screen disconnects, the window and the screen are dropped
    // and no window is made again.
    KSSceneManager(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen);
    ~KSSceneManager() override;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    std::shared_ptr<KSSceneManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<KSSceneManagerDelegate>& delegate) { _delegate = delegate; }

    // The display's scene-layout window, made on the first call: debug name
    // "KSSceneLayoutWindow-" and the display type's name ("Main"), on the
    // manager's screen, with the manager's window layout strategy, clear, at the normal window level, hidden. Asking a
    // manager without a screen is a programming error.
    std::shared_ptr<KSSceneLayoutWindow> window();
    // Made on the first call; nullptr for a call made while it is being made.
    std::shared_ptr<KSSceneLayoutViewController> layoutController();
    // The display's capability policy, made on the first call.
    std::shared_ptr<KSPolicyAggregator> policyAggregator();

    // Snapshots, in the order the scenes were classified.
    std::shared_ptr<const Scenes> allScenes() const { return _allScenes.immutableSet(); }
    std::shared_ptr<const Scenes> alertScenes() const { return _alertScenes.immutableSet(); }
    std::shared_ptr<const Scenes> windowScenes() const { return _windowScenes.immutableSet(); }
    std::shared_ptr<const Scenes> daemonScenes() const { return _daemonScenes.immutableSet(); }
    std::shared_ptr<const Scenes> pluginScenes() const { return _pluginScenes.immutableSet(); }
    // The other applications' scenes.
    std::shared_ptr<const Scenes> externalApplicationScenes() const {
        return _externalApplicationScenes.immutableSet();
    }
    // Those not backgrounded and held back by no backgrounded-status assertion.
    std::shared_ptr<const Scenes> externalForegroundApplicationScenes() const {
        return _reportedExternalForegroundApplicationScenes.immutableSet();
    }
    Scenes scenesForWorkspaceWithID(std::string_view workspaceIdentifier) const;

    // Takes the scenes out of the reported foreground scenes until the
    // assertion (and every other one covering them) is invalidated; nullptr
    // for no scenes.
    std::shared_ptr<KSSceneBackgroundedStatusAssertion>
    assertBackgroundedStatusForScenes(const std::vector<std::shared_ptr<WKScene>>& scenes);
    void destroyAllScenes();

    // Actions the display adds to an application's activation: none here.
    virtual std::vector<std::shared_ptr<WKSAction>> additionalActionsForApplicationWithTransitionContext(
        const std::shared_ptr<KSWorkspaceApplication>& application,
        const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& context);

    // The coordinator drops the manager.
    void _invalidate();

    // The layout controller has (or no longer has) something to show: the
    // window is shown (made when needed, with a screen only) or hidden.
    void sceneLayoutControllerNoteHasVisibleElements(
        const std::shared_ptr<KSSceneLayoutViewController>& controller, bool hasVisibleElements) override;

    std::string description() const override;

    // The host's scene callbacks for this display, forwarded by the coordinator.
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& manager,
                                              const std::shared_ptr<WKScene>& scene,
                                              const std::shared_ptr<WKSceneClient>& client);
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    virtual void
    sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<WKSceneManager>& manager,
                                                            const std::shared_ptr<WKScene>& scene,
                                                            std::uint64_t transactionID, bool success);
    void sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                      const std::shared_ptr<WKScene>& scene);
    std::int64_t sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>& manager,
                                                   const std::shared_ptr<WKScene>& scene);
    // A new default context for the other applications' scenes; nullptr for the rest.
    static std::shared_ptr<WKSSceneTransitionContext>
    sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<WKSceneManager>& manager,
                                                       const std::shared_ptr<WKScene>& scene);
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void sceneManagerSceneDidReceiveActions(const std::shared_ptr<WKSceneManager>& manager,
                                            const std::shared_ptr<WKScene>& scene,
                                            const std::vector<std::shared_ptr<WKSAction>>& actions);

protected:
    virtual std::shared_ptr<KSSceneLayoutViewController>
    _newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display);
    virtual std::shared_ptr<KSPolicyAggregator>
    _newPolicyAggregatorForDisplay(const std::shared_ptr<WKSDisplay>& display);
    // How the scene-layout window lays itself out; nullptr (here) gives the
    // shell window's default strategy. Asked once, when the window is made.
    virtual std::shared_ptr<KSWindowLayoutStrategy> _sceneWindowLayoutStrategy() { return nullptr; }
    // 0.
    virtual std::int64_t _hostingPolicyForScene(const std::shared_ptr<WKScene>& scene);
    // Serves snapshot-request actions; false for every other action.
    virtual bool _handleActionForScene(const std::shared_ptr<WKSAction>& action,
                                       const std::shared_ptr<WKScene>& scene);
    virtual void _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    // Whether a client-settings change synchronises drawing with its
    // transition's fence: not for a backgrounded scene.
    virtual bool _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    // One request for the given settings.
    virtual std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>
    _snapshotRequestsForApplicationSceneSettings(const std::shared_ptr<KSApplication>& application,
                                                 const std::shared_ptr<WKScene>& scene,
                                                 const std::shared_ptr<const WKSSceneSettings>& settings);

    // "[display:Main] [scene]" before the snapshot log lines.
    std::string _snapshotLogPrefix(const WKScene& scene) const;

private:
    // A client's snapshot request, with the context it is served with.
    struct IncomingSnapshot {
        std::shared_ptr<WKSSceneSnapshotRequestAction> action;
        std::shared_ptr<const WKSceneSnapshotContext> context;
    };

    void _screenDidDisconnect();
    void _updateStateForSceneWithSettings(const std::shared_ptr<WKScene>& scene,
                                          const std::shared_ptr<const WKSSceneSettings>& settings);
    void _tellDelegateSceneState(const std::shared_ptr<WKScene>& scene, bool reported);
    void _backgroundedStatusAssertionDidInvalidate(const KSSceneBackgroundedStatusAssertion::Scenes& scenes);

    void _updateSnapshotsForSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void _cancelSnapshotsForScene(const WKScene& scene, std::string_view reason);
    void _requestSnapshotsForScene(const std::shared_ptr<WKScene>& scene,
                                   const std::shared_ptr<const WKSSceneSettings>& settings,
                                   const std::shared_ptr<WKSSceneTransitionContext>& transitionContext);
    void _invalidateSnapshotsForScene(const WKScene& scene);
    bool _handleSnapshotRequestForScene(const std::shared_ptr<WKSSceneSnapshotRequestAction>& action,
                                        const std::shared_ptr<WKScene>& scene);
    void _snapshotSaveDidCompleteWithCode(const std::shared_ptr<WKScene>& scene,
                                          const IncomingSnapshot& request, std::int64_t code);

    const std::shared_ptr<WKSDisplay> _display;
    std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<Object> _screenDisconnectObservation;
    std::shared_ptr<KSSceneLayoutWindow> _window;
    std::shared_ptr<KSSceneLayoutViewController> _layoutController;
    std::shared_ptr<KSPolicyAggregator> _policyAggregator;
    SWCopyingCacheSet<WKScene> _allScenes;
    SWCopyingCacheSet<WKScene> _alertScenes;
    SWCopyingCacheSet<WKScene> _windowScenes;
    SWCopyingCacheSet<WKScene> _daemonScenes;
    SWCopyingCacheSet<WKScene> _pluginScenes;
    SWCopyingCacheSet<WKScene> _workspaceScenes;
    SWCopyingCacheSet<WKScene> _externalApplicationScenes;
    SWCopyingCacheSet<WKScene> _externalForegroundApplicationScenes;
    SWCopyingCacheSet<WKScene> _reportedExternalForegroundApplicationScenes;
    // How many live backgrounded-status assertions cover each scene; the
    // assertions hold their scenes, so the keys stay valid while counted.
    std::map<const WKScene*, int> _assertedBackgroundScenes;
    std::vector<std::shared_ptr<WKSSceneSnapshotAction>> _outgoingSnapshots;
    std::vector<IncomingSnapshot> _incomingSnapshots;
    bool _layoutControllerCreationReentrancyGuard = false;
    std::weak_ptr<KSSceneManagerDelegate> _delegate;
};
