#pragma once

#include "base/KSPacketPort.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The user-notification port of the simulated device (see KSPacketPort).
// Each datagram is one request message; the port hands it on as the kernel
// does, rounded up to 4 bytes with the trailer (the sender's audit token)
// after it. A request whose remote-port field is not 0 brings in a send-once
// reply right (a name of SendRights) in its place; a response sent to that
// right goes back on the connection with the sender's own remote-port value,
// and the right dies when the connection ends.
class KSUserNotificationPort final : public KSPacketPort {
public:
    using Handler = std::function<void(std::span<const std::uint8_t> messageAndTrailer)>;
    // Datagrams beyond this are refused unread.
    static constexpr std::size_t kMaximumMessageSize = 256 * 1024;

    KSUserNotificationPort(std::string name, Handler handler);
    ~KSUserNotificationPort() override;

    // Sends `message` on the reply right `replyPort`, which it uses up. false when
    // the right is none of this port's, or the sender does not take the
    // message at once (gone, or its queue is full).
    bool sendToReplyPort(std::uint32_t replyPort, std::vector<std::uint8_t> message);

private:
    struct ReplyRight {
        int socket;
        std::uint32_t senderPort;
    };

    void serveDatagram(int socket, Connection& connection, std::span<const std::uint8_t> datagram,
                       std::size_t received) override;
    void connectionDidClose(int socket) override;

    const Handler _handler;
    std::map<std::uint32_t, ReplyRight> _replyRights;
};
