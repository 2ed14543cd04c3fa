#pragma once

#include "services/KSPacketPort.h"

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

// One named message port of the shell (see KSPacketPort) serving a request
// table. Each datagram is one request, answered with one reply; a reply the
// client does not take at once ends its connection instead of blocking the
// loop. Requests are served on the main thread, or one at a time on the
// port's own serial queue when it has one (the reply is still sent from the
// main loop).
class KSServicesPort final : public KSPacketPort {
public:
    KSServicesPort(std::string name, std::shared_ptr<const KSServicesRequestTable> table,
                   std::shared_ptr<DispatchQueue> servingQueue = nullptr);
    ~KSServicesPort() override;

private:
    void serveDatagram(int socket, Connection& connection, std::vector<std::uint8_t> datagram,
                       std::size_t received) override;
    void sendReply(int socket, const std::shared_ptr<FileDescriptorSource>& source, const std::vector<std::uint8_t>& reply);

    const std::shared_ptr<const KSServicesRequestTable> _table;
    const std::shared_ptr<DispatchQueue> _servingQueue;
};
