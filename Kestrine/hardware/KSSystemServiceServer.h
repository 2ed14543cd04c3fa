#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSSystemServiceServer;
class WKSystemServiceClient;

// Why a request was not served, sent back to its client; empty when it was.
using KSSystemServiceRefusal = std::string;

inline constexpr const char* kKSSystemServiceRefusalNotEntitled = "not entitled";
inline constexpr const char* kKSSystemServiceRefusalUnsupportedButtonKind = "unsupported button kind";
inline constexpr const char* kKSSystemServiceRefusalUnsupportedAssertionType = "unsupported assertion type";
inline constexpr const char* kKSSystemServiceRefusalMalformedRequest = "malformed request";
inline constexpr const char* kKSSystemServiceRefusalUnavailable = "service unavailable";
inline constexpr const char* kKSSystemServiceRefusalUnknownMessage = "unknown message type";

// Takes the hardware-button requests of other processes, on the server's
// queue, and checks each sender's entitlement itself. Every completion runs
// exactly once, so that no client waits for an answer that never comes.
class KSSystemServiceServerHardwareButtonDelegate {
public:
    using AssertionCompletion =
        std::function<void(std::shared_ptr<Object> assertion, const KSSystemServiceRefusal& refusal)>;
    using HapticTypeCompletion =
        std::function<void(std::int64_t hapticType, const KSSystemServiceRefusal& refusal)>;

    virtual ~KSSystemServiceServerHardwareButtonDelegate() = default;
    virtual void
    systemServiceServerClientDidDisconnect(const std::shared_ptr<KSSystemServiceServer>& server,
                                           const std::shared_ptr<WKSystemServiceClient>& client) = 0;
    virtual void systemServiceServerClientAcquireAssertionOfTypeForReason(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t assertionType,
        const std::string& reason, AssertionCompletion completion) = 0;
    virtual KSSystemServiceRefusal systemServiceServerClientSetEventMaskButtonKindPriority(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t eventMask,
        std::int64_t buttonKind, std::int64_t priority) = 0;
    virtual KSSystemServiceRefusal
    systemServiceServerClientSetHapticTypeButtonKind(const std::shared_ptr<KSSystemServiceServer>& server,
                                                     const std::shared_ptr<WKSystemServiceClient>& client,
                                                     std::int64_t hapticType, std::int64_t buttonKind) = 0;
    virtual void systemServiceServerClientFetchHapticTypeForButtonKind(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, std::int64_t buttonKind,
        HapticTypeCompletion completion) = 0;
};

// Takes the requests for the fingerprint unlock credential set.
class KSSystemServiceServerBiometricsDelegate {
public:
    // The serialized credential set (empty: none), with the refusal. The bytes
    // belong to the call: the server wipes them once the reply is packed.
    using CredentialSetCompletion =
        std::function<void(Value::Bytes& credentialSet, const KSSystemServiceRefusal& refusal)>;

    virtual ~KSSystemServiceServerBiometricsDelegate() = default;
    virtual void systemServiceServerClientFetchUnlockCredentialSet(
        const std::shared_ptr<KSSystemServiceServer>& server,
        const std::shared_ptr<WKSystemServiceClient>& client, CredentialSetCompletion completion) = 0;
};

// The shell's system-service facility (KSSSystemServiceIdentifier): the
// endpoint of other processes' hardware-button and biometric requests. It
// decodes each message, checks nothing itself and hands the request to its
// delegates; replies go back on the message's own way. Every message that
// awaits a reply gets one: a refused, malformed or unknown request is
// answered with the empty value and the reason under the error key. Made once and kept for
// the life of the process; everything runs on its serial queue.
class KSSystemServiceServer final : public WKSystemServiceFacility {
public:
    static constexpr const char* kQueueLabel = "com.orvane.kestrine.system-service-server";

    static std::shared_ptr<KSSystemServiceServer> create();

    KSSystemServiceServer();

    std::shared_ptr<KSSystemServiceServerBiometricsDelegate> biometricsDelegate() const {
        return _biometricsDelegate.lock();
    }
    void setBiometricsDelegate(const std::shared_ptr<KSSystemServiceServerBiometricsDelegate>& delegate) {
        _biometricsDelegate = delegate;
    }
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
    void _handleBiometricsFetchUnlockCredentialSetMessage(
        const std::shared_ptr<WKSystemServiceMessage>& message,
        const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonAcquireAssertionMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                      const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonSetPressEventMask(WKSystemServiceMessage& message,
                                                const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonSetHapticType(WKSystemServiceMessage& message,
                                            const std::shared_ptr<WKSystemServiceClient>& client);
    void _handleHardwareButtonGetHapticType(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            const std::shared_ptr<WKSystemServiceClient>& client);

    std::weak_ptr<KSSystemServiceServerBiometricsDelegate> _biometricsDelegate;
    std::weak_ptr<KSSystemServiceServerHardwareButtonDelegate> _hardwareButtonDelegate;
};
