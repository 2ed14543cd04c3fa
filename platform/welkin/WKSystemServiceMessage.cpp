/*
 * Carries one message and lets it be answered at most once. The first reply attempt claims the
 * handler under the mutex, then fills and sends the reply with the mutex released.
 */
#include "welkin/WKSystemServiceMessage.h"

#include "welkin/WKSystemServiceFacility.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/Logger.h"

#include <utility>

// _expectsReply is declared before _replyHandler and so is set before the handler is moved from.
// It stays true after the reply has used the handler up.
WKSystemServiceMessage::WKSystemServiceMessage(std::int64_t type, Value payload, ReplyHandler replyHandler)
    : _type(type), _payload(std::move(payload)), _expectsReply(static_cast<bool>(replyHandler)),
      _replyHandler(std::move(replyHandler)) {}

void WKSystemServiceMessage::sendReplyMessageWithPacker(const Packer& packer) {
    ReplyHandler handler;
    {
        std::lock_guard lock(_mutex);
        if (_replied) {
            WKLogServices().error("Dropping a second reply to %@", sharedFromThis<WKSystemServiceMessage>());
            return;
        }
        // Set before the handler is checked, so hasSentReply turns true even when the reply is
        // dropped because the sender awaits none.
        _replied = true;
        handler = std::move(_replyHandler);
    }
    if (!handler) {
        WKLogServices().error("Dropping the reply to %@: its sender awaits none",
                              sharedFromThis<WKSystemServiceMessage>());
        return;
    }
    // The packer and the handler run unlocked and may call back into this message.
    Value reply = Value::Dictionary();
    if (packer) {
        packer(reply);
    }
    handler(reply);
}

void WKSystemServiceMessage::sendReplyMessageIfExpectedWithPacker(const Packer& packer) {
    if (_expectsReply) {
        sendReplyMessageWithPacker(packer);
    }
}

bool WKSystemServiceMessage::hasSentReply() const {
    std::lock_guard lock(_mutex);
    return _replied;
}

// Reads only the constant type and takes no lock, so the message can be described while _mutex is
// held.
std::string WKSystemServiceMessage::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_type, "type");
    return builder.build();
}
