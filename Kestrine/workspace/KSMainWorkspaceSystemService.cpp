#include "base/KSShellServices.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"

#include "update/KSResetManager.h"
#include "workspace/KSActionHandler.h"
#include "workspace/KSRestartHost.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKWorkspaceEventQueue.h"

void KSMainWorkspace::systemServiceHandleActionsOriginWithResult(const std::shared_ptr<WKSystemService>&,
                                                                const std::vector<std::shared_ptr<WKSAction>>& actions,
                                                                const std::shared_ptr<WKSProcessHandle>& origin,
                                                                const HandleActionsResult& result) {
    KS_ASSERT_MAIN_THREAD();
    _eventQueue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("WKSystemService-HandleActions", [actions, origin, result] {
            KSShellServices::current().actionHandler()->handleActionsOriginWithResult(actions, origin,
                                                                                      result);
        }));
}

void KSMainWorkspace::systemServiceDataResetOriginCompletion(const std::shared_ptr<WKSystemService>&,
                                                            const WKSDataResetRequest& request,
                                                            const std::shared_ptr<WKSProcessHandle>& origin,
                                                            const std::function<void(bool begun)>& completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto answer = [&completion](bool begun) {
        if (completion) completion(begun);
    };
    // The reset manager logs a refusal with its reason.
    if (!KSResetManager::authenticateClient(origin ? origin->auditToken() : nullptr)) {
        answer(false);
        return;
    }
    // A mode or options the manager does not take begin nothing.
    const auto manager = KSShellServices::current().resetManager();
    if (!manager->setModeNew(request.mode) || !manager->setOptions(request.options)) {
        answer(false);
        return;
    }
    manager->setReason(request.reason);
    manager->beginReset();
    answer(true);
}

bool KSMainWorkspace::systemServiceMayPrepareForExitFromOrigin(const std::shared_ptr<WKSystemService>&,
                                                               const std::shared_ptr<WKSProcessHandle>& origin) {
    if (origin && origin->hasEntitlement(kShutdownEntitlement)) {
        return true;
    }
    KSLogCommon().error("Refusing an exit announced by %@: entitlement %{public}@ required",
                        origin ? origin->description() : std::string("(null)"), kShutdownEntitlement);
    return false;
}

void KSMainWorkspace::systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>&, bool) {
    if (const auto& restart = KSShellServices::current().restartHost()) {
        restart->exitIsImminent();
    }
}

void KSMainWorkspace::systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<WKSystemService>&,
                                                                      const std::function<void(bool)>& result) {
    if (!result) {
        return;
    }
    const auto& host = KSShellServices::current().deviceAccessHost();
    const auto& lockOut = host ? host->lockOutController() : nullptr;
    result(lockOut && lockOut->isLockedOut());
}
