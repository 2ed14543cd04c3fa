#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A client's connection to one of the shell's message ports (a Unix-domain
// packet socket of the simulated device). The shell knows the client by the
// connection's peer credentials, so nothing the client sends names it.
class KSSServicesConnection final : public Object {
public:
    // None, with `error`, when nothing serves the port.
    static std::shared_ptr<KSSServicesConnection> connectToPort(std::string_view portName, std::string* error = nullptr);

    // Takes the connected `socket`, with buffers for messages of up to `largestMessage` bytes.
    KSSServicesConnection(int socket, std::size_t largestMessage);
    ~KSSServicesConnection() override;
    KSSServicesConnection(const KSSServicesConnection&) = delete;
    KSSServicesConnection& operator=(const KSSServicesConnection&) = delete;

    // The largest message the socket's buffers let through (KSSMaximumMessageSize
    // unless the system caps them lower).
    std::size_t largestMessage() const { return _largestMessage; }

    // Whether the whole datagram went; `error` (may be null) gets why not.
    bool send(const std::vector<std::uint8_t>& datagram, std::string* error = nullptr);
    // The next reply, read into a buffer of its own size; without `wait`,
    // none when no reply is there yet. None also when the shell closed the
    // connection.
    std::optional<std::vector<std::uint8_t>> receive(bool wait);

private:
    int _socket;
    std::size_t _largestMessage;
};
