#pragma once

#include "kestrineservices/KSSRequestFrame.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The argument at `index` of a request that passed its layout's check, of
// the type its encoding gives.
template <class T> const T& KSRequestArgument(const KSSRequestFrame::Decoded& request, std::size_t index) {
    return std::get<T>(request.arguments[index]);
}

// The requests one port serves, by message id: each id's layout, readable
// name and handler. Dispatch checks a request against its layout, and the
// caller of one that takes its token against the process table, before its
// handler runs, and answers with one reply.
class KSServicesRequestTable final : public Object {
public:
    // The handler's result is the reply's return code; on 0 the values it
    // appended are the reply's values.
    using Handler = std::function<std::int32_t(const KSSRequestFrame::Decoded& request,
                                               std::vector<KSSMessageValue>& replyValues)>;

    KSServicesRequestTable(std::int32_t firstMessageID, std::int32_t messageCount);

    std::int32_t firstMessageID() const { return _firstMessageID; }
    std::int32_t messageCount() const { return static_cast<std::int32_t>(_entries.size()); }

    // The request of the catalogue named `name`; its id must lie in the
    // table and have no handler yet.
    void setHandler(std::string_view name, Handler handler);
    // The name of the request with `messageID`, none without a handler.
    std::optional<std::string> nameForMessageID(std::int32_t messageID) const;

    // Makes a port right a request brings in (by the sender's name for it)
    // a send right of this process, and answers the right's name.
    using PortRightReceiver = std::function<std::uint32_t(std::uint32_t senderName)>;

    // The reply to `message` (its size field's bytes), with the trailer the
    // connection made and the out-of-line bytes that came with it. With
    // `receivePortRight`, each port the request carries (other than none)
    // reaches the handler as a send right of this process, which the handler
    // then owns: it releases the right or keeps it.
    std::vector<std::uint8_t> dispatch(std::span<const std::uint8_t> message, std::span<const std::uint8_t> trailer,
                                       std::span<const std::uint8_t> outOfLine,
                                       const PortRightReceiver& receivePortRight = nullptr) const;

private:
    struct Entry {
        KSSRequestLayout layout;
        std::string name;
        Handler handler;
    };
    const Entry* entryForMessageID(std::int32_t messageID) const;

    const std::int32_t _firstMessageID;
    std::vector<std::optional<Entry>> _entries;
};
