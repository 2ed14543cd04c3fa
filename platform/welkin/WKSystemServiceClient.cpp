/*
 * Ties an audit token to a process handle, from which the token and the pid are read back, and to
 * an optional receiver that carries messages to the client. Suspension is not stored: each query
 * looks it up afresh.
 */
#include "welkin/WKSystemServiceClient.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWProcessInfo.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKSystemServiceClient::WKSystemServiceClient(std::shared_ptr<const SWAuditToken> auditToken, MessageReceiver receiver)
    : _receiver(std::move(receiver)) {
    // Checked before the move below, which leaves the parameter empty.
    KS_PARAMETER_ASSERT(auditToken != nullptr);
    _process = std::make_shared<WKSProcessHandle>(std::move(auditToken));
}

// False also when no process manager exists yet or it has no application process for the pid.
// Asking never creates the manager.
bool WKSystemServiceClient::isSuspended() const {
    std::shared_ptr<WKProcessManager> manager = WKProcessManager::sharedInstanceIfExists();
    std::shared_ptr<WKApplicationProcess> process = manager ? manager->applicationProcessForPID(pid()) : nullptr;
    return process && process->state()->taskState() == WKProcessTaskState::Suspended;
}

void WKSystemServiceClient::_receiveMessage(std::int64_t type, const Value& payload) const {
    if (_receiver) {
        _receiver(type, payload);
    }
}

std::string WKSystemServiceClient::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendString(SWProcessDescriptionForAuditToken(auditToken()->auditToken()));
    return builder.build();
}
