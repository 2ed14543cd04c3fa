#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// One message a client sent to a system-service facility: its type, its
// payload (a dictionary when the client follows the service's protocol, but
// anything the client put there otherwise) and the way back to the sender.
// Safe from any thread: a handler may reply from another queue.
class WKSystemServiceMessage final : public Object {
public:
    // Gets the reply's payload (a dictionary) on the thread that replied.
    using ReplyHandler = std::function<void(const Value& reply)>;
    // Fills the reply, an empty dictionary to begin with.
    using Packer = std::function<void(Value& reply)>;

    // A message whose sender awaits no reply has no handler.
    WKSystemServiceMessage(std::int64_t type, Value payload, ReplyHandler replyHandler);

    std::int64_t type() const { return _type; }
    const Value& payload() const { return _payload; }
    bool expectsReply() const { return _expectsReply; }

    // Sends the reply, filled by `packer` (empty: an empty reply). A message
    // is answered once: a later reply is dropped with an error in the log, as
    // is a reply to a sender that awaits none.
    void sendReplyMessageWithPacker(const Packer& packer);
    // As sendReplyMessageWithPacker when the sender awaits a reply; nothing
    // otherwise, for handlers that answer whether or not one is awaited.
    void sendReplyMessageIfExpectedWithPacker(const Packer& packer);
    bool hasSentReply() const;

    // "<WKSystemServiceMessage: 0x...; type = 3>"
    std::string description() const override;

private:
    const std::int64_t _type;
    const Value _payload;
    const bool _expectsReply;
    mutable std::mutex _mutex;
    ReplyHandler _replyHandler;
    bool _replied = false;
};
