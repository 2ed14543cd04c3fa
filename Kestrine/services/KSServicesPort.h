#pragma once

#include "base/KSPacketPort.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class FileDescriptorSource;
class KSServicesRequestTable;

// One named message port of the shell (see KSPacketPort) serving a request
// table. Each datagram is one request, answered with one reply; a reply the
// client does not take at once ends its connection instead of blocking the
// loop. Requests are served on the main thread, or one at a time on the
// port's own serial queue when it has one (the reply is still sent from the
// main loop). A port right a request carries becomes a send right of the
// shell that dies when the connection that brought it ends, as the client's
// ports end with it.
class KSServicesPort final : public KSPacketPort {
public:
    KSServicesPort(std::string name, std::shared_ptr<const KSServicesRequestTable> table,
                   std::shared_ptr<DispatchQueue> servingQueue = nullptr);
    ~KSServicesPort() override;

private:
    void serveDatagram(int socket, Connection& connection, std::span<const std::uint8_t> datagram,
                       std::size_t received) override;
    void sendReply(int socket, const std::shared_ptr<FileDescriptorSource>& source, const std::vector<std::uint8_t>& reply);
    void connectionDidClose(int socket) override;
    // A new send right for a port that came on the connection of `socket`.
    std::uint32_t receivePortRight(int socket, const std::weak_ptr<FileDescriptorSource>& source);

    const std::shared_ptr<const KSServicesRequestTable> _table;
    const std::shared_ptr<DispatchQueue> _servingQueue;
    // The rights each connection brought in; requests on a serving queue add to them.
    std::mutex _rightsMutex;
    std::multimap<int, std::uint32_t> _rightsBySocket;
};
