/*
 * Answers the system service's calls on behalf of the main workspace. Batches of actions go
 * through the workspace event queue, while data resets, exit checks, exit notices and lock-out
 * questions are dealt with directly inside the call. The queue and the setup provider belong to
 * the workspace; the action handler, restart host and device access host are looked up through
 * KSShellServices at the moment they are needed.
 */
#include "base/KSShellServices.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSMainWorkspace.h"

#include "workspace/KSActionHandler.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSSetupStateProvider.h"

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
    // The handler copies the actions, origin and result because the event may run after this call
    // has returned, when the caller's references are gone. The action handler is looked up only
    // once the event runs.
    _eventQueue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler("WKSystemService-HandleActions", [actions, origin, result] {
            KSShellServices::current().workspace().actionHandler()->handleActionsOriginWithResult(actions, origin,
                                                                                      result);
        }));
}

void KSMainWorkspace::systemServiceDataResetOriginCompletion(const std::shared_ptr<WKSystemService>&,
                                                            const WKSDataResetRequest& request,
                                                            const std::shared_ptr<WKSProcessHandle>& origin,
                                                            const std::function<void(bool begun)>& completion) {
    KS_ASSERT_MAIN_THREAD();
    // The completion hears only whether the reset began, not how it ended, and it is called before
    // this method returns.
    const bool begun = _providers.setup->beginDataResetFromOrigin(request, origin);
    if (completion) completion(begun);
}

bool KSMainWorkspace::systemServiceMayPrepareForExitFromOrigin(const std::shared_ptr<WKSystemService>&,
                                                               const std::shared_ptr<WKSProcessHandle>& origin) {
    // An absent origin is refused just like one that lacks the entitlement, and both refusals are
    // logged.
    if (origin && origin->hasEntitlement(kShutdownEntitlement)) {
        return true;
    }
    KSLogCommon().error("Refusing an exit announced by %@: entitlement %{public}@ required",
                        origin ? origin->description() : std::string("(null)"), kShutdownEntitlement);
    return false;
}

void KSMainWorkspace::systemServicePrepareForExitAndRelaunch(const std::shared_ptr<WKSystemService>&, bool) {
    // Without a restart host the notice is dropped. The bool argument has no influence here.
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->exitIsImminent();
    }
}

void KSMainWorkspace::systemServiceIsPasscodeLockedOrBlockedWithResult(const std::shared_ptr<WKSystemService>&,
                                                                      const std::function<void(bool)>& result) {
    if (!result) {
        return;
    }
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // A missing host or controller counts as not locked out, so a caller that passed a block still
    // gets an answer.
    const auto& lockOut = host ? host->lockOutController() : nullptr;
    result(lockOut && lockOut->isLockedOut());
}
