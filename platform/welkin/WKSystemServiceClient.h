#pragma once

#include "welkin/WKSProcessHandle.h"

#include "sillwork/SWAuditToken.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

// One process connected to a system-service facility, as the facility sees
// it. Its identity is the audit token the transport took from the connection
// (the socket's peer credentials, or the sending process of an in-process
// delivery), never what the process says of itself.
class WKSystemServiceClient final : public Object {
public:
    // Where messages the facility sends to this client go: (type, payload).
    using MessageReceiver = std::function<void(std::int64_t type, const Value& payload)>;

    explicit WKSystemServiceClient(std::shared_ptr<const SWAuditToken> auditToken, MessageReceiver receiver = {});

    const std::shared_ptr<const SWAuditToken>& auditToken() const { return _process->auditToken(); }
    pid_t pid() const { return _process->pid(); }
    const std::shared_ptr<WKSProcessHandle>& process() const { return _process; }
    // True while the host keeps the client's application process suspended.
    bool isSuspended() const;

    // For the facility: hands a message to the client's side of the connection.
    void _receiveMessage(std::int64_t type, const Value& payload) const;

    // "<WKSystemServiceClient: 0x...; Mail:104>"
    std::string description() const override;

private:
    std::shared_ptr<WKSProcessHandle> _process;
    MessageReceiver _receiver;
};
