#include "update/KSSyncController.h"

#include "backlight/KSBacklightController.h"
#include "core/KSResetManager.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "welkin/WKApplicationProcessExitContext.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSSyncController> KSSyncController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSyncController>::get([] { return std::make_shared<KSSyncController>(); });
}

std::shared_ptr<KSSyncController> KSSyncController::sharedInstanceIfExists() {
    return SharedInstance<KSSyncController>::ifExists();
}

void KSSyncController::setRestoring(bool restoring) {
    _setStateAndPost(_restoring, restoring);
}

void KSSyncController::setResetting(bool resetting) {
    _setStateAndPost(_resetting, resetting);
}

void KSSyncController::_setStateAndPost(bool& state, bool value) {
    if (state == value) {
        return;
    }
    state = value;
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
}

namespace {

constexpr double kDelayedBeginResetDelay = 0.01;
constexpr double kResetReadyDelay = 1.0;
constexpr double kResetProgressPollInterval = 0.25;
constexpr unsigned kResetStatusBarLevel = 7;
constexpr const char* kResetStatusBarReason = "-[KSSyncController _delayedBeginReset]";
constexpr std::int32_t kResetUndimSource = 25;

} // namespace

void KSSyncController::beginResetting(bool showProgressBar) {
    KS_ASSERT_MAIN_THREAD();
    if (_resetState != 0) {
        return;
    }
    _resetState = 1;
    _showsResetProgressBar = showProgressBar;
    setResetting(true);
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    DispatchQueue::main()->after(kDelayedBeginResetDelay, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_delayedBeginReset();
        }
    });
}

void KSSyncController::_delayedBeginReset() {
    if (const auto telephony = KSTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false)) {
        telephony->disconnectAllCalls();
        if (telephony->isInAirplaneMode()) {
            telephony->setIsInAirplaneMode(false);
        }
    }
    _resetStatusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, kResetStatusBarLevel,
                                                                                 kResetStatusBarReason);
    const std::weak_ptr<KSSyncController> weakSelf = sharedFromThis<KSSyncController>();
    _resetProgressTimer =
        RunLoopTimer::withTimeInterval(kResetProgressPollInterval, true, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_pollResetProgress();
            }
        });
    RunLoop::main().addTimerForMode(_resetProgressTimer, RunLoopMode::Common);
    const auto backlight = KSBacklightController::sharedInstance();
    backlight->setBacklightFactor(1.0F, kResetUndimSource);
    backlight->resetIdleTimer();
    _resetEndedObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSResetEndedNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_resetEnded();
            }
        });
    DispatchQueue::main()->after(kResetReadyDelay, [] {
        KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason::System, false, "reset", nullptr);
        NotificationCenter::defaultCenter()->post(std::string(KSResetReadyNotification));
    });
}

void KSSyncController::_pollResetProgress() {
    if (const auto resetManager = KSResetManager::sharedInstanceIfExists()) {
        _resetProgress = resetManager->progress();
    }
}

void KSSyncController::_resetEnded() {
    NotificationCenter::defaultCenter()->removeObserver(_resetEndedObserver);
    _resetEndedObserver = nullptr;
    if (_resetProgressTimer) {
        _resetProgressTimer->invalidate();
        _resetProgressTimer = nullptr;
    }
    _pollResetProgress();
    _resetState = 2;
    NotificationCenter::defaultCenter()->post(std::string(KSResetOrRestoreStateDidChangeNotification));
    if (const auto application = KSApp(); application && application->restartManager()) {
        application->restartManager()->rebootForReason("Reset complete");
    }
}
