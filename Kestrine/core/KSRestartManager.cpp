#include "core/KSRestartManager.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "core/KSInitialRestartState.h"
#include "core/KSRestartManagerDelegate.h"
#include "core/KSStartupTransitionContext.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSRebootContext.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "rearward/RWSDisplayRenderOverlay.h"
#include "rearward/RWSRestartAction.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKWorkspaceLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/SystemNotificationCenter.h"

#include <limits>

namespace {

constexpr std::string_view kDeviceWillShutDownNotification = "com.orvane.kestrine.deviceWillShutDown";

void postDeviceWillShutDown() {
    SystemNotificationCenter::sharedInstance()->post(kDeviceWillShutDownNotification);
}

} // namespace

KSRestartManager::KSRestartManager(std::shared_ptr<const KSInitialRestartState> initialRestartState)
    : KSRestartManager(initialRestartState,
                       std::make_shared<KSStartupTransitionController>(initialRestartState),
                       WKSystemService::sharedInstance()) {}

KSRestartManager::KSRestartManager(std::shared_ptr<const KSInitialRestartState> initialRestartState,
                                   std::shared_ptr<KSStartupTransitionController> startupController,
                                   std::shared_ptr<WKSystemService> systemService)
    : _initialRestartState(std::move(initialRestartState)), _startupController(std::move(startupController)),
      _systemService(std::move(systemService)) {
    KS_PARAMETER_ASSERT(_initialRestartState && "initialRestartState");
    KS_PARAMETER_ASSERT(_startupController && "startupController");
    KS_PARAMETER_ASSERT(_systemService && "systemService");
}

bool KSRestartManager::isPendingExit() const {
    KS_ASSERT_MAIN_THREAD();
    return _isShuttingDown || _isRestartImminent || _pendingRestartTransitionRequest || _userSwitchPending;
}

std::shared_ptr<KSBaseStartupTransition> KSRestartManager::startupTransition() const {
    KS_ASSERT_MAIN_THREAD();
    return _startupController->startupTransition();
}

void KSRestartManager::initializeAndRunStartupTransition(
    const KSStartupTransitionController::Configurator& configurator) {
    KS_ASSERT_MAIN_THREAD();
    _startupController->initializeAndRunStartupTransition(configurator);
}

void KSRestartManager::shutdownForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (isPendingExit()) {
        return;
    }
    WKLogWorkspace().info("Shutdown requested for reason: %@", reason);
    _shutdownWithOptionsDescription(WKSystemServiceShutdownOptions::PowerOff,
                                    LogFormat::format("Shutdown (reason=%@)", {reason}));
}

void KSRestartManager::rebootForReason(const std::string& reason) {
    rebootWithContext(KSRebootContext(reason));
}

void KSRestartManager::rebootWithContext(const KSRebootContext& context) {
    KS_ASSERT_MAIN_THREAD();
    if (isPendingExit()) {
        return;
    }
    const auto copy = std::make_shared<KSRebootContext>(context);
    WKLogWorkspace().info("Reboot requested with context: %@", copy);
    _startupController->saveContextFromTransitionContext(
        KSStartupTransitionContext::withRebootContext(*copy));
    _shutdownWithOptionsDescription(copy->isDark() ? WKSystemServiceShutdownOptions::RebootDark
                                                   : WKSystemServiceShutdownOptions::Reboot,
                                    LogFormat::format("Reboot (%@)", {copy}));
}

void KSRestartManager::_shutdownWithOptionsDescription(WKSystemServiceShutdownOptions options,
                                                       const std::string& description) {
    if (_isShuttingDown) {
        return;
    }
    _isShuttingDown = true;
    postDeviceWillShutDown();
    if (const auto delegate = _delegate.lock()) {
        const auto self = sharedFromThis<KSRestartManager>();
        if (options == WKSystemServiceShutdownOptions::PowerOff) {
            delegate->restartManagerWillShutdown(self);
        } else {
            delegate->restartManagerWillReboot(self);
        }
    }
    const std::shared_ptr<WKSystemService> systemService = _systemService;
    _killAllAppsForPendingExitWithReasonDescriptionExpirationCompletion(
        WKSApplicationTerminationReason::Shutdown, description, kTerminationExpiration,
        [systemService, options] { systemService->shutdownWithOptions(options); });
}

void KSRestartManager::_killAllAppsForPendingExitWithReasonDescriptionExpirationCompletion(
    WKSApplicationTerminationReason reason, const std::string& description, double expiration,
    std::function<void()> completion) {
    // Whichever comes first, every application ending or the expiration, goes
    // on; the other finds the completion spent.
    auto once = std::make_shared<std::function<void()>>(std::move(completion));
    auto runOnce = [once] {
        if (*once) {
            const auto work = std::move(*once);
            *once = nullptr;
            work();
        }
    };
    KSWorkspaceTerminateAllApps(reason, false, description, runOnce);
    if (expiration > std::numeric_limits<double>::epsilon()) {
        DispatchQueue::main()->after(expiration, runOnce);
    }
}

void KSRestartManager::restartWithTransitionRequest(
    const std::shared_ptr<const KSRestartTransitionRequest>& request) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request && "transitionRequest");
    if (isPendingExit()) {
        return;
    }
    // An accepted request leaves the shell pending exit for good, so a type
    // nothing would carry out is refused before it is accepted.
    if (!KSRestartTypeDescription(request->restartType())) {
        WKLogWorkspace().error("Refusing restart with unknown type %d: %@", request->restartType(), request);
        return;
    }
    WKLogWorkspace().info("Restart with transition request: %@", request);
    _pendingRestartTransitionRequest = request;
    if (SWFloatGreaterThanFloat(request->delay(), 0)) {
        std::weak_ptr<KSRestartManager> weakSelf = sharedFromThis<KSRestartManager>();
        DispatchQueue::main()->after(request->delay(), [weakSelf, request] {
            if (const auto manager = weakSelf.lock()) {
                manager->_carryOutRestart(request);
            }
        });
    } else {
        _carryOutRestart(request);
    }
}

void KSRestartManager::_carryOutRestart(const std::shared_ptr<const KSRestartTransitionRequest>& request) {
    WKLogWorkspace().info("Restarting for reason \"%@\" on behalf of %@", request->reason(),
                          request->requester());
    _isRestartImminent = true;
    if (const auto delegate = _delegate.lock()) {
        delegate->restartManagerWillRestartWithTransitionRequest(sharedFromThis<KSRestartManager>(), request);
    }
    _presentOverlayForRestart(*request);
    _persistStartupTransitionContextFromRestartRequest(*request);
    _doRestartForTransition(*request);
}

void KSRestartManager::_presentOverlayForRestart(const KSRestartTransitionRequest& request) const {
    std::optional<RWSDisplayRenderOverlayDescriptor> descriptor = request.customOverlayDescriptor();
    if (request.wantsPersistentSnapshot()) {
        const auto displays = WKDisplayManager::sharedInstanceIfExists();
        if (!displays) {
            WKLogWorkspace().error("No display to keep the screen on across the restart.");
            return;
        }
        descriptor.emplace(LogFormat::format("RelaunchingKestrine-reason:%@-requester:%@",
                                             {request.reason(), request.requester()}),
                           displays->mainDisplay());
        const auto application = KSApp();
        descriptor->setInterfaceOrientation(application
                                                ? application->orientation().activeInterfaceOrientation()
                                                : TKInterfaceOrientation::Portrait);
        descriptor->setBacklightLocked(true);
    }
    if (!descriptor) {
        return;
    }
    const auto overlay = std::make_shared<RWSDisplayRenderOverlay>(*descriptor);
    overlay->present();
    if (request.restartType() == KSRestartType::RenderServer ||
        request.restartType() == KSRestartType::UserSwitch) {
        overlay->freeze();
    }
}

void KSRestartManager::_persistStartupTransitionContextFromRestartRequest(
    const KSRestartTransitionRequest& request) const {
    // The lock screen is the alert in front whenever the UI is locked.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool fromLocked = lockScreenManager && lockScreenManager->isUILocked();
    std::optional<std::string> fromApplication;
    if (const auto application = KSWorkspaceForegroundPrimaryApplication()) {
        fromApplication = application->bundleIdentifier();
    }
    _startupController->saveContextFromTransitionContext(
        KSStartupTransitionContext::withRestartRequestFromLockedFromApplication(request, fromLocked,
                                                                                std::move(fromApplication)));
}

void KSRestartManager::_doRestartForTransition(const KSRestartTransitionRequest& request) {
    switch (request.restartType()) {
    case KSRestartType::Default:
        _systemService->exitAndRelaunch(true);
        return;
    case KSRestartType::RenderServer:
        // The event server ends this process for the relaunch once it has
        // taken the action.
        _systemService->prepareForExitAndRelaunch(true);
        if (const auto application = WKSystemApp::sharedApplication()) {
            application->sendActionsToRearward(
                {RWSRestartAction::actionWithOptions(RWSRestartAction::kRestartRenderServer)});
        } else {
            WKLogWorkspace().error("No system application to send the restart action through.");
        }
        return;
    case KSRestartType::UserSwitch:
        _systemService->prepareForExitAndRelaunch(true);
        return;
    case KSRestartType::Obliteration:
        _killAllAppsForPendingExitWithReasonDescriptionExpirationCompletion(
            WKSApplicationTerminationReason::System, "Obliteration", kTerminationExpiration, [] {});
        return;
    }
}

void KSRestartManager::setUserSwitchPending(bool pending) {
    KS_ASSERT_MAIN_THREAD();
    if (pending == _userSwitchPending) {
        return;
    }
    _userSwitchPending = pending;
    postDeviceWillShutDown();
}

void KSRestartManager::exitIsImminent() {
    if (const auto delegate = _delegate.lock()) {
        delegate->restartManagerExitImminent(sharedFromThis<KSRestartManager>());
    }
}

std::string KSRestartManager::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendBoolWithName(_isRestartImminent, "isRestartImminent");
    builder.appendObjectWithName(_pendingRestartTransitionRequest, "pendingRestartTransitionRequest");
    builder.appendObjectWithName(_initialRestartState, "initialResetState");
    builder.appendObjectWithName(_startupController, "startupController");
    return builder.build();
}
