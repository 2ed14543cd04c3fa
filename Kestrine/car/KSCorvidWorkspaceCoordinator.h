#pragma once

#include "car/KSCorvidScreenControllerObserver.h"
#include "car/KSCorvidScreenManagerObserver.h"
#include "workspace/KSCorvidWorkspaceProvider.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSCorvidScreenManager;
class KSCorvidSessionConfiguration;
class KSMainWorkspace;

// The car screen's side of the main workspace: connecting and disconnecting
// the car screen, and car alerts coming and going, run as the car's own
// transactions on the workspace; an application switch on the main display
// adds the car's side as a child of the main display's transaction. It
// follows the car screen manager and the current car screen from the
// workspace's first event on. The shell makes it with the workspace and the
// car screen manager and hands it to the workspace, which owns it.
class KSCorvidWorkspaceCoordinator final : public Object,
                                           public KSCorvidWorkspaceProvider,
                                           public KSCorvidScreenManagerObserver,
                                           public KSCorvidScreenControllerObserver {
public:
    static std::shared_ptr<KSCorvidWorkspaceCoordinator>
    make(const std::shared_ptr<KSMainWorkspace>& workspace, std::shared_ptr<KSCorvidScreenManager> screens);
    KSCorvidWorkspaceCoordinator(const std::shared_ptr<KSMainWorkspace>& workspace,
                                 std::shared_ptr<KSCorvidScreenManager> screens);
    ~KSCorvidWorkspaceCoordinator() override;

    void workspaceDidFinishInitialization() override;
    bool isCorvidActive() const override;
    bool showsApplication(const KSApplication& application) const override;
    bool lacksSupportForApplication(const KSApplication& application) const override;
    std::shared_ptr<KSCorvidScreenController> currentScreenController() const override;
    std::shared_ptr<KSAlertManager>
    alertManagerOfScreen(const KSCorvidScreenController& screen) const override;
    // Inside their workspace events ("ActivateCorvidAlert = <class>",
    // "DeactivateCorvidAlert = <class>"): each runs as the current transaction.
    void activateAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                       const std::shared_ptr<KSCorvidScreenController>& screen) override;
    void deactivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                         const std::shared_ptr<KSCorvidScreenController>& screen) override;
    std::shared_ptr<KSMainWorkspaceTransaction>
    transactionForAppActivationRequest(const Request& request, bool canDeactivateAlerts) override;
    void addChildForActivationUnderMainScreenLock(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                                  const Request& request) override;
    void addChildForAppExited(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                              const std::shared_ptr<KSWorkspaceApplication>& application) override;
    void addChildForReturnToLockScreen(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                       const Request& request) override;
    std::shared_ptr<KSUIAnimationController>
    relaunchAnimationForApplication(const std::shared_ptr<KSWorkspaceApplication>& application) override;

    // The current car screen controller is observed; one that is about to
    // stop being current is disconnected, one that becomes ready
    // ("com.orvane.kestrine.corvid.fixupActiveScreenController") is
    // connected, one that stops being active is disconnected
    // ("com.orvane.kestrine.corvid.teardownActiveScreenController").
    void corvidScreenManagerWillChangeCurrentController(
        const std::shared_ptr<KSCorvidScreenManager>& manager) override;
    void corvidScreenManagerDidChangeCurrentController(
        const std::shared_ptr<KSCorvidScreenManager>& manager) override;
    void
    corvidScreenControllerDidChangeStateFromState(const std::shared_ptr<KSCorvidScreenController>& controller,
                                                  KSCorvidScreenControllerState previousState) override;

private:
    std::shared_ptr<KSCorvidScreenController> _activeScreenController() const;
    // The workspace, or nullptr once it has gone.
    std::shared_ptr<KSMainWorkspace> _workspace() const { return _mainWorkspace.lock(); }
    // A workspace event that runs a connect or disconnect transaction for the car screen.
    void _appendTransitionEvent(const char* name, const std::shared_ptr<KSCorvidScreenController>& controller,
                                bool connect);
    // A workspace event that runs `handler` while the coordinator and its workspace exist.
    void _appendWorkspaceEvent(const char* name, std::function<void(KSCorvidWorkspaceCoordinator&)> handler);
    // The phone's own screen across a car session (the car preferences keep
    // both across restarts). A session starting while the phone is locked
    // notes the application in front (or the home screen) as the one to come
    // back when it ends, unless the phone is unlocked meanwhile, and brings
    // back under the lock the one that was in front when the last session
    // ended; a session ending notes the application in front when it may run
    // on the car, and, still locked, brings back the one noted at its start.
    void
    _fixUpStartAppForScreenController(const std::shared_ptr<KSCorvidScreenController>& controller,
                                      const std::shared_ptr<KSCorvidSessionConfiguration>& configuration);
    void _fixUpExitAppForScreenController(const std::shared_ptr<KSCorvidSessionConfiguration>& configuration);
    // Under the lock, what a fix-up noted becomes what shows: the home screen,
    // or the application when `accepts` it (logged); false when it was not taken.
    bool _restoreUnderLockScreenFromFixup(
        const std::optional<std::string>& identifier, std::string_view fixup,
        const std::function<bool(const std::shared_ptr<KSApplication>&)>& accepts);
    void _stopObservingDeviceLockStateForEndApp();

    const std::weak_ptr<KSMainWorkspace> _mainWorkspace;
    const std::shared_ptr<KSCorvidScreenManager> _screens;
    // While a car session that began locked waits for the phone's unlock.
    std::shared_ptr<Object> _deviceLockStateObserver;
};
