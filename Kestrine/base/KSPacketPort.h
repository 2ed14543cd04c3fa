#pragma once

#include "connections/LocalSocketPlace.h"

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class FileDescriptorSource;
class SWAuditToken;

// One named message port of the shell on the main run loop (common modes): a
// Unix-domain packet socket of the simulated device. Each connection's caller
// is fixed when it connects, from the socket's peer credentials matched to the
// process table, so a pid given later to another process does not inherit it.
// Each connection's buffers are raised to carry the port's largest datagram
// in one piece. A process holds at most kMostConnectionsPerPeer connections
// to one port; one more is refused (logged). Subclasses serve the datagrams.
// Make it with std::make_shared.
class KSPacketPort : public Object {
public:
    // Waiting connections beyond this are refused by the system.
    static constexpr int kQueueLimit = 16;
    static constexpr std::size_t kMostConnectionsPerPeer = 64;

    KSPacketPort(std::string name, std::size_t maximumDatagramSize);
    ~KSPacketPort() override;

    const std::string& name() const { return _name; }

    // Binds the port's name and starts serving it; the error when the name is
    // already served by a live process or cannot be bound.
    std::optional<std::string> start();
    void stop();

protected:
    struct Connection {
        std::shared_ptr<FileDescriptorSource> source;
        std::shared_ptr<SWAuditToken> auditToken;
        std::uint32_t sequenceNumber = 0;
        // The real process that connected, by its peer credentials.
        pid_t peer = 0;
    };

    // A datagram longer than the port's maximum is not read past this many
    // bytes, enough for the header a refusal answers.
    static constexpr std::size_t kOversizedPrefix = 64;

    // One datagram of `connection`: `received` bytes were sent. `datagram`
    // holds them all, or only the first kOversizedPrefix of one longer than
    // the maximum. The bytes are the port's until this returns.
    virtual void serveDatagram(int socket, Connection& connection, std::span<const std::uint8_t> datagram,
                               std::size_t received) = 0;
    // The connection has ended (closed by either side).
    virtual void connectionDidClose(int socket) { (void)socket; }

    // The connection of `socket` while it is still the one with `source`.
    Connection* connectionForSocket(int socket, const std::shared_ptr<FileDescriptorSource>& source = nullptr);
    // Sends without waiting; a message the client does not take at once is false.
    static bool sendDatagram(int socket, const std::vector<std::uint8_t>& datagram);
    void closeConnection(int socket);

private:
    void acceptConnection();
    void readConnection(int socket);

    const std::string _name;
    const std::size_t _maximumDatagramSize;
    // Datagrams are read into this, sized to each one as it comes.
    std::vector<std::uint8_t> _receiveBuffer;
    // The system grants buffers too small for the largest datagram (logged once).
    bool _notedShortBuffers = false;
    std::optional<LocalSocketPlace> _place;
    std::shared_ptr<FileDescriptorSource> _listener;
    std::map<int, Connection> _connections;
    std::map<pid_t, std::size_t> _connectionsOfPeer;
    // Peers refused since one of their connections last closed (logged once).
    std::set<pid_t> _refusedPeers;
};
