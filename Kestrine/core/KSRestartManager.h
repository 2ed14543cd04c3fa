#pragma once

#include "core/KSStartupTransitionController.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSBaseStartupTransition;
class KSInitialRestartState;
class KSRebootContext;
class KSRestartManagerDelegate;
class KSRestartTransitionRequest;
class WKSystemService;
enum class WKSApplicationTerminationReason : int;
enum class WKSystemServiceShutdownOptions : std::int64_t;

// The one way the shell ends its own life: it powers the device off, reboots
// it, or restarts the shell. Before the process goes it leaves the next run
// its start-up context, may freeze the screen as an overlay, tells its
// delegate, ends every application, then has the scene host's system service
// do the rest. It also runs the start-up transition, and tells the whole
// shell whether an exit is under way: once one is, every later request is
// ignored. Made once by the application object during start-up; main thread.
class KSRestartManager final : public Object {
public:
    // How long applications are given to end before the device goes down anyway.
    static constexpr double kTerminationExpiration = 4.0;

    // `initialRestartState` (with its boot defaults) is required.
    explicit KSRestartManager(std::shared_ptr<const KSInitialRestartState> initialRestartState);
    KSRestartManager(std::shared_ptr<const KSInitialRestartState> initialRestartState,
                     std::shared_ptr<KSStartupTransitionController> startupController,
                     std::shared_ptr<WKSystemService> systemService);

    std::shared_ptr<KSRestartManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSRestartManagerDelegate>& delegate) { _delegate = delegate; }

    // Shutting down, a restart imminent or accepted (even during its delay),
    // or a user switch pending.
    bool isPendingExit() const;
    bool isShuttingDown() const { return _isShuttingDown; }
    bool isRestartImminent() const { return _isRestartImminent; }
    const std::shared_ptr<const KSRestartTransitionRequest>& pendingRestartTransitionRequest() const {
        return _pendingRestartTransitionRequest;
    }
    // Non-null only while the start-up transition runs.
    std::shared_ptr<KSBaseStartupTransition> startupTransition() const;
    void initializeAndRunStartupTransition(const KSStartupTransitionController::Configurator& configurator);

    // Each is ignored while an exit is pending.
    void shutdownForReason(const std::string& reason);
    void rebootForReason(const std::string& reason);
    void rebootWithContext(const KSRebootContext& context);
    // `request` is required; a restart type the manager does not know is
    // refused with an error in the log, leaving no exit pending.
    void restartWithTransitionRequest(const std::shared_ptr<const KSRestartTransitionRequest>& request);

    // For the user-session controller while it logs out.
    bool _isUserSwitchPending() const { return _userSwitchPending; }
    void setUserSwitchPending(bool pending);
    // The scene host's system service prepares the process for exit.
    void exitIsImminent();

    const std::shared_ptr<KSStartupTransitionController>& startupController() const {
        return _startupController;
    }
    std::string description() const override;

private:
    void _shutdownWithOptionsDescription(WKSystemServiceShutdownOptions options,
                                         const std::string& description);
    void _killAllAppsForPendingExitWithReasonDescriptionExpirationCompletion(
        WKSApplicationTerminationReason reason, const std::string& description, double expiration,
        std::function<void()> completion);
    void _carryOutRestart(const std::shared_ptr<const KSRestartTransitionRequest>& request);
    void _presentOverlayForRestart(const KSRestartTransitionRequest& request) const;
    void _persistStartupTransitionContextFromRestartRequest(const KSRestartTransitionRequest& request) const;
    void _doRestartForTransition(const KSRestartTransitionRequest& request);

    std::weak_ptr<KSRestartManagerDelegate> _delegate;
    std::shared_ptr<const KSInitialRestartState> _initialRestartState;
    std::shared_ptr<KSStartupTransitionController> _startupController;
    std::shared_ptr<const KSRestartTransitionRequest> _pendingRestartTransitionRequest;
    bool _isShuttingDown = false;
    bool _isRestartImminent = false;
    bool _userSwitchPending = false;
    std::shared_ptr<WKSystemService> _systemService;
};
