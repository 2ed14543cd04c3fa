#include "services/KSServicesRequestTable.h"

#include "services/KSServicesMessageSender.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSServicePorts.h"

#include "dispatch/DeadNameSource.h"
#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <utility>

KSServicesRequestTable::KSServicesRequestTable(std::int32_t firstMessageID, std::int32_t messageCount)
    : _firstMessageID(firstMessageID), _entries(static_cast<std::size_t>(std::max(messageCount, 0))) {}

void KSServicesRequestTable::setHandler(std::string_view name, Handler handler) {
    const KSSRequestCatalogue::Entry* request = KSSRequestCatalogue::entryForName(name);
    KS_PARAMETER_ASSERT(request != nullptr);
    const std::int64_t index = std::int64_t(request->layout.messageID()) - _firstMessageID;
    KS_PARAMETER_ASSERT(index >= 0 && index < std::int64_t(_entries.size()));
    KS_PARAMETER_ASSERT(!_entries[static_cast<std::size_t>(index)].has_value());
    KS_PARAMETER_ASSERT(handler != nullptr);
    _entries[static_cast<std::size_t>(index)] = Entry{request->layout, std::string(name), std::move(handler)};
}

const KSServicesRequestTable::Entry* KSServicesRequestTable::entryForMessageID(std::int32_t messageID) const {
    const std::int64_t index = std::int64_t(messageID) - _firstMessageID;
    if (index < 0 || index >= std::int64_t(_entries.size()) || !_entries[static_cast<std::size_t>(index)]) {
        return nullptr;
    }
    return &*_entries[static_cast<std::size_t>(index)];
}

std::optional<std::string> KSServicesRequestTable::nameForMessageID(std::int32_t messageID) const {
    const Entry* entry = entryForMessageID(messageID);
    return entry ? std::optional<std::string>(entry->name) : std::nullopt;
}

std::vector<std::uint8_t> KSServicesRequestTable::dispatch(std::span<const std::uint8_t> message,
                                                           std::span<const std::uint8_t> trailer,
                                                           std::span<const std::uint8_t> outOfLine,
                                                           const PortRightReceiver& receivePortRight) const {
    const std::optional<KSSMessageHeader> header = KSSMessageHeader::read(message);
    if (!header) {
        return KSSReplyFrame::errorReply(KSSMessageHeader{}, KSSReturnMalformed);
    }
    const Entry* entry = entryForMessageID(header->messageID);
    if (!entry) {
        return KSSReplyFrame::errorReply(*header, KSSReturnNoHandler);
    }
    KSSRequestFrame::Decoded request = KSSRequestFrame::decode(entry->layout, message, trailer, outOfLine);
    if (request.returnCode != KSSReturnSuccess) {
        return KSSReplyFrame::errorReply(*header, request.returnCode);
    }
    if (receivePortRight) {
        for (KSSMessageValue& argument : request.arguments) {
            if (auto* port = std::get_if<KSSMessagePort>(&argument); port && port->name != SendRights::kNull) {
                port->name = receivePortRight(port->name);
            }
        }
    }
    // A request that takes its caller's token serves only a process the
    // system knows, before any check of its own: a real process that was
    // never admitted names no one. It is answered as a refused caller, and
    // the rights its request brought are let go with the request.
    if (entry->layout.takesAuditToken()) {
        if (const std::int32_t result = KSValidateMessageSender(request.auditToken, entry->name);
            result != KSSReturnSuccess) {
            for (const KSSMessageValue& argument : request.arguments) {
                if (const auto* port = std::get_if<KSSMessagePort>(&argument)) {
                    KSReleaseRequestSendRight(port->name);
                }
            }
            return KSSReplyFrame::errorReply(*header, result);
        }
    }
    std::vector<KSSMessageValue> values;
    const std::int32_t result = entry->handler(request, values);
    if (result != KSSReturnSuccess) {
        return KSSReplyFrame::errorReply(*header, result);
    }
    std::optional<std::vector<std::uint8_t>> reply = KSSReplyFrame::successReply(*header, values);
    // Only a string can fail to fit.
    return reply ? std::move(*reply) : KSSReplyFrame::errorReply(*header, KSSReturnStringUnavailable);
}
