#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSSystemServiceServer;
class WKSystemServiceClient;

// Takes the hardware-button requests of other processes, on the server's
// queue, and checks each sender's entitlement itself.
class KSSystemServiceServerHardwareButtonDelegate {
public:
    virtual ~KSSystemServiceServerHardwareButtonDelegate() = default;
    virtual void
    systemServiceServerClientDidDisconnect(const std::shared_ptr<KSSystemServiceServer>& server,
                                           const std::shared_ptr<WKSystemServiceClient>& client) = 0;
    virtual void systemServiceServerClientSetEventMaskButtonKindPriority(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t eventMask,
        std::int64_t buttonKind, std::int64_t priority) = 0;
    virtual void
    systemServiceServerClientSetHapticTypeButtonKind(const std::shared_ptr<KSSystemServiceServer>& server,
                                                     const std::shared_ptr<WKSystemServiceClient>& client,
                                                     std::int64_t hapticType, std::int64_t buttonKind) = 0;
    // `completion` runs exactly once.
    virtual void systemServiceServerClientFetchHapticTypeForButtonKind(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::int64_t buttonKind,
        std::function<void(std::int64_t hapticType)> completion) = 0;
};

// The shell's system-service facility (KSSSystemServiceIdentifier): the
// endpoint of other processes' hardware-button and biometric requests. It
// decodes each message, checks nothing itself and hands the request to its
// delegate; replies go back on the message's own way. Made once and kept for
// the life of the process; everything runs on its serial queue.
class KSSystemServiceServer final : public WKSystemServiceFacility {
public:
    static constexpr const char* kQueueLabel = "com.orvane.kestrine.system-service-server";

    static std::shared_ptr<KSSystemServiceServer> sharedInstance();

    KSSystemServiceServer();

    std::shared_ptr<KSSystemServiceServerHardwareButtonDelegate> hardwareButtonDelegate() const {
        return _hardwareButtonDelegate.lock();
    }
    void
    setHardwareButtonDelegate(const std::shared_ptr<KSSystemServiceServerHardwareButtonDelegate>& delegate) {
        _hardwareButtonDelegate = delegate;
    }

protected:
    void
    noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            std::int64_t type,
                                            const std::shared_ptr<WKSystemServiceClient>& client) override;
    void noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    // The delegate for a request whose payload is a dictionary; nullptr otherwise.
    std::shared_ptr<KSSystemServiceServerHardwareButtonDelegate>
    _delegateForPayload(const Value& payload) const;
    void _handleHardwareButtonSetPressEventMask(const WKSystemServiceMessage& message,
                                                const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonSetHapticType(const WKSystemServiceMessage& message,
                                            const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonGetHapticType(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            const std::shared_ptr<WKSystemServiceClient>& client);

    std::weak_ptr<KSSystemServiceServerHardwareButtonDelegate> _hardwareButtonDelegate;
};
