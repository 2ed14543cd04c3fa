#include "hardware/KSSystemServiceServer.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"

#include "kestrineservices/KSSSystemServiceKeys.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceMessage.h"

#include <cstring>

std::shared_ptr<KSSystemServiceServer> KSSystemServiceServer::create() {
    return std::make_shared<KSSystemServiceServer>();
}

std::shared_ptr<KSSystemServiceServer> KSHardwareServices::systemServiceServer() {
    return _made(_systemServiceServer, &KSSystemServiceServer::create);
}

KSSystemServiceServer::KSSystemServiceServer()
    : WKSystemServiceFacility(std::string(KSSSystemServiceIdentifier), DispatchQueue::serial(kQueueLabel),
                              nullptr) {}

void KSSystemServiceServer::noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) {
    KSLogCommon().debug("client did disconnect:%{public}@", client->description());
    if (const auto delegate = hardwareButtonDelegate()) {
        delegate->systemServiceServerClientDidDisconnect(sharedFromThis<KSSystemServiceServer>(), client);
    }
}

namespace {

// The reply of a request that was not served: its empty value (filled by
// `fill`) and why.
void replyRefused(WKSystemServiceMessage& message, const KSSystemServiceRefusal& refusal,
                  const WKSystemServiceMessage::Packer& fill = {}) {
    message.sendReplyMessageIfExpectedWithPacker([&refusal, &fill](Value& reply) {
        if (fill) {
            fill(reply);
        }
        reply.set(std::string(kKSSSystemServiceMessageKeyError), Value(refusal));
    });
}

// Success is the empty reply, for the requests that carry no answer.
void replyAccepted(WKSystemServiceMessage& message, const KSSystemServiceRefusal& refusal) {
    if (refusal.empty()) {
        message.sendReplyMessageIfExpectedWithPacker({});
    } else {
        replyRefused(message, refusal);
    }
}

const char* refusalForMissingDelegate(const Value& payload) {
    return payload.isDictionary() ? kKSSystemServiceRefusalUnavailable : kKSSystemServiceRefusalMalformedRequest;
}

} // namespace

void KSSystemServiceServer::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    switch (static_cast<KSSSystemServiceMessageType>(type)) {
    case KSSSystemServiceMessageType::FetchUnlockCredentialSet:
        _handleBiometricsFetchUnlockCredentialSetMessage(message, client);
        return;
    case KSSSystemServiceMessageType::AcquireHardwareButtonAssertion:
        _handleHardwareButtonAcquireAssertionMessage(message, client);
        return;
    case KSSSystemServiceMessageType::SetHardwareButtonEventMask:
        _handleHardwareButtonSetPressEventMask(*message, client);
        return;
    case KSSSystemServiceMessageType::SetHardwareButtonHapticType:
        _handleHardwareButtonSetHapticType(*message, client);
        return;
    case KSSSystemServiceMessageType::GetHardwareButtonHapticType:
        _handleHardwareButtonGetHapticType(message, client);
        return;
    }
    KSLogCommon().log(
        "[%{public}@] Client process [%@] sent a message with an unknown format. Ignoring request.",
        className(), client->process()->description());
    replyRefused(*message, kKSSystemServiceRefusalUnknownMessage);
}

std::shared_ptr<KSSystemServiceServerHardwareButtonDelegate>
KSSystemServiceServer::_delegateForPayload(const Value& payload) const {
    return payload.isDictionary() ? hardwareButtonDelegate() : nullptr;
}

void KSSystemServiceServer::_handleBiometricsFetchUnlockCredentialSetMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto delegate = biometricsDelegate();
    if (!delegate) {
        replyRefused(*message, kKSSystemServiceRefusalUnavailable);
        return;
    }
    delegate->systemServiceServerClientFetchUnlockCredentialSet(
        sharedFromThis<KSSystemServiceServer>(), client,
        [message](Value::Bytes& credentialSet, const KSSystemServiceRefusal& refusal) {
            if (refusal.empty()) {
                message->sendReplyMessageIfExpectedWithPacker([&credentialSet](Value& reply) {
                    if (!credentialSet.empty()) {
                        reply.set(std::string(kKSSSystemBiometricsServiceMessageKeyCredentialSet),
                                  Value::data(credentialSet.data(), credentialSet.size()));
                    }
                });
            } else {
                replyRefused(*message, refusal);
            }
            // The reply holds its own copy: nothing of the credentials stays here.
            if (!credentialSet.empty()) {
                explicit_bzero(credentialSet.data(), credentialSet.size());
                credentialSet.clear();
            }
        });
}

void KSSystemServiceServer::_handleHardwareButtonAcquireAssertionMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message->payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        replyRefused(*message, refusalForMissingDelegate(payload));
        return;
    }
    delegate->systemServiceServerClientAcquireAssertionOfTypeForReason(
        sharedFromThis<KSSystemServiceServer>(), client,
        payload[kKSSSystemHardwareButtonServiceClientMessageKeyAssertionType].unsignedIntegerValue(),
        payload[kKSSSystemHardwareButtonServiceClientMessageKeyAssertionReason].stringValue(),
        [message](std::shared_ptr<Object> assertion, const KSSystemServiceRefusal& refusal) {
            if (!assertion) {
                replyRefused(*message, refusal);
                return;
            }
            message->sendReplyMessageIfExpectedWithPacker([&assertion](Value& reply) {
                reply.set(std::string(kKSSSystemHardwareButtonServiceServerMessageKeyAction),
                          Value(std::move(assertion)));
            });
        });
}

void KSSystemServiceServer::_handleHardwareButtonSetPressEventMask(
    WKSystemServiceMessage& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message.payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        replyRefused(message, refusalForMissingDelegate(payload));
        return;
    }
    replyAccepted(message, delegate->systemServiceServerClientSetEventMaskButtonKindPriority(
                               sharedFromThis<KSSystemServiceServer>(), client,
                               payload[kKSSHardwareButtonServiceMessageKeyEventMask].unsignedIntegerValue(),
                               payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue(),
                               payload[kKSSHardwareButtonServiceMessageKeyPriority].integerValue()));
}

void KSSystemServiceServer::_handleHardwareButtonSetHapticType(
    WKSystemServiceMessage& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message.payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        replyRefused(message, refusalForMissingDelegate(payload));
        return;
    }
    replyAccepted(message, delegate->systemServiceServerClientSetHapticTypeButtonKind(
                               sharedFromThis<KSSystemServiceServer>(), client,
                               payload[kKSSHardwareButtonServiceMessageKeyHapticType].integerValue(),
                               payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue()));
}

void KSSystemServiceServer::_handleHardwareButtonGetHapticType(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto reply = [message](std::int64_t hapticType, const KSSystemServiceRefusal& refusal) {
        const auto packHapticType = [hapticType](Value& answer) {
            answer.set(std::string(kKSSHardwareButtonServiceMessageKeyHapticType), Value(hapticType));
        };
        if (refusal.empty()) {
            message->sendReplyMessageIfExpectedWithPacker(packHapticType);
        } else {
            replyRefused(*message, refusal, packHapticType);
        }
    };
    const Value& payload = message->payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        reply(0, refusalForMissingDelegate(payload));
        return;
    }
    delegate->systemServiceServerClientFetchHapticTypeForButtonKind(
        sharedFromThis<KSSystemServiceServer>(), client,
        payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue(), reply);
}
