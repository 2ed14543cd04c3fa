#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class FileDescriptorSource;
class KSServicesRequestTable;
class SWAuditToken;

// One named message port of the shell on the main run loop (common modes): a
// Unix-domain packet socket of the simulated device. Each connection's caller
// is fixed when it connects, from the socket's peer credentials matched to the
// process table, so a pid given later to another process does not inherit it.
// Each datagram is one request, answered with one reply; a reply the client
// does not take at once ends its connection instead of blocking the loop.
// Requests are served on the main thread, or one at a time on the port's own
// serial queue when it has one (the reply is still sent from the main loop).
class KSServicesPort final : public Object {
public:
    // Waiting connections beyond this are refused by the system.
    static constexpr int kQueueLimit = 16;

    KSServicesPort(std::string name, std::shared_ptr<const KSServicesRequestTable> table,
                   std::shared_ptr<DispatchQueue> servingQueue = nullptr);
    ~KSServicesPort() override;

    const std::string& name() const { return _name; }

    // Binds the port's name and starts serving it; the error when the name is
    // already served by a live process or cannot be bound.
    std::optional<std::string> start();
    void stop();

private:
    struct Connection {
        std::shared_ptr<FileDescriptorSource> source;
        std::shared_ptr<SWAuditToken> auditToken;
        std::uint32_t sequenceNumber = 0;
    };

    void acceptConnection();
    void serveConnection(int socket);
    void closeConnection(int socket);
    void sendReply(int socket, const std::shared_ptr<FileDescriptorSource>& source, const std::vector<std::uint8_t>& reply);

    const std::string _name;
    const std::shared_ptr<const KSServicesRequestTable> _table;
    const std::shared_ptr<DispatchQueue> _servingQueue;
    std::string _path;
    std::shared_ptr<FileDescriptorSource> _listener;
    std::map<int, Connection> _connections;
};
