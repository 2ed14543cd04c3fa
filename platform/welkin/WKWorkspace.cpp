/*
 * Gives each process one workspace and carries its scene requests over to the main queue. A
 * mutex-guarded registry finds or makes the workspace. A creation request has its entitlement
 * checked on the calling thread, then hops to main, where it is refused or handed to the delegate;
 * a destruction request hops without that check. The delegate is held weakly behind the
 * workspace's own mutex, because it may be set and read on different threads.
 */
#include "welkin/WKWorkspace.h"

#include "welkin/WKProcess.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKServiceClientAuthenticator.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The workspaces of the processes alive.
struct Workspaces {
    std::mutex mutex;
    // Strong references: a workspace stays here while its process lives, even if no caller keeps
    // it.
    std::vector<std::shared_ptr<WKWorkspace>> workspaces;
};

std::shared_ptr<Workspaces> workspaces() {
    return SharedInstance<Workspaces>::get([] { return std::make_shared<Workspaces>(); });
}

std::string processDescription(const std::shared_ptr<WKProcess>& process) {
    return process ? process->succinctDescription() : std::string("(gone)");
}

} // namespace

std::shared_ptr<WKWorkspace> WKWorkspace::workspaceForProcess(const std::shared_ptr<WKProcess>& process) {
    if (!process) {
        return nullptr;
    }
    std::shared_ptr<Workspaces> registry = workspaces();
    std::lock_guard lock(registry->mutex);
    std::vector<std::shared_ptr<WKWorkspace>>& list = registry->workspaces;
    // Workspaces of processes that are gone are swept out on each lookup, as nothing else here
    // removes them. It also means the search below compares live processes only.
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [](const std::shared_ptr<WKWorkspace>& workspace) { return !workspace->process(); }),
        list.end());
    auto found = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<WKWorkspace>& workspace) {
        return workspace->process() == process;
    });
    if (found != list.end()) {
        return *found;
    }
    // Still under the registry's lock, so two threads asking for the same process at once cannot
    // each add a workspace.
    return list.emplace_back(std::make_shared<WKWorkspace>(process));
}

WKWorkspace::WKWorkspace(const std::shared_ptr<WKProcess>& process) : _process(process) {
    KS_PARAMETER_ASSERT(process != nullptr);
}

std::shared_ptr<WKWorkspaceDelegate> WKWorkspace::delegate() const {
    std::lock_guard lock(_mutex);
    return _delegate.lock();
}

void WKWorkspace::setDelegate(const std::weak_ptr<WKWorkspaceDelegate>& delegate) {
    std::lock_guard lock(_mutex);
    _delegate = delegate;
}

void WKWorkspace::requestSceneCreationWithIdentifierInitialClientSettingsCompletion(
    const std::string& identifier, const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
    WKWorkspaceDelegate::CreateSceneCompletion completion) {
    KS_PARAMETER_ASSERT(completion != nullptr);
    std::shared_ptr<WKProcess> requester = process();
    // The token is made from the pid here, before the hop. A process that is already gone gives a
    // null token, which goes to the authenticator like any other.
    std::shared_ptr<SWAuditToken> token = requester ? SWAuditToken::tokenForPID(requester->pid()) : nullptr;
    std::string refusal;
    const bool entitled = WKServiceClientAuthenticator::authenticateAuditTokenForEntitlementError(
        token, kRequestSceneEntitlement, &refusal);
    std::shared_ptr<WKWorkspace> self = sharedFromThis<WKWorkspace>();
    // The block runs after this call has returned, so it holds its own copies of the arguments.
    // Capturing `self` and `requester` keeps the workspace and the process alive until the request
    // is answered.
    DispatchQueue::main()->async([self, entitled, refusal, requester, identifier, initialClientSettings,
                                  completion = std::move(completion)] {
        if (!entitled) {
            WKLogSceneManager().error("process (%{public}@) may not request scenes: %{public}@",
                                      processDescription(requester), refusal);
            completion(nullptr);
            return;
        }
        // Looked up when the block runs, not when the request was made, so a delegate set in
        // between still gets the request.
        std::shared_ptr<WKWorkspaceDelegate> delegate = self->_delegateForRequest("scene creation");
        if (!delegate) {
            completion(nullptr);
            return;
        }
        delegate->workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
            self, identifier, initialClientSettings, completion);
    });
}

void WKWorkspace::requestSceneDestructionWithIdentifierCompletion(
    const std::string& identifier, WKWorkspaceDelegate::DestroySceneCompletion completion) {
    KS_PARAMETER_ASSERT(completion != nullptr);
    std::shared_ptr<WKWorkspace> self = sharedFromThis<WKWorkspace>();
    DispatchQueue::main()->async([self, identifier, completion = std::move(completion)] {
        std::shared_ptr<WKWorkspaceDelegate> delegate = self->_delegateForRequest("scene destruction");
        if (!delegate) {
            // With no one to serve the request the completion is still called, so the requester is
            // not left waiting; it carries no result to tell the two cases apart.
            completion();
            return;
        }
        delegate->workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(self, identifier,
                                                                                    completion);
    });
}

std::string WKWorkspace::description() const {
    SWDescriptionBuilder builder(this);
    std::shared_ptr<WKProcess> owner = process();
    // A process that is gone shows as -1.
    builder.appendIntegerWithName(owner ? owner->pid() : -1, "process");
    return builder.build();
}

std::shared_ptr<WKWorkspaceDelegate> WKWorkspace::_delegateForRequest(std::string_view request) const {
    // delegate() releases the mutex before returning, so neither the logging nor the delegate's
    // own work runs under it. The strong reference keeps the delegate alive through the caller's
    // use of it.
    std::shared_ptr<WKWorkspaceDelegate> current = delegate();
    if (!current) {
        WKLogSceneManager().error(
            "process (%{public}@) requested %{public}@, but no one serves its workspace",
            processDescription(process()), request);
    }
    return current;
}
