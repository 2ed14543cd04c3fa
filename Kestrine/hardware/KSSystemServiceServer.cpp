#include "hardware/KSSystemServiceServer.h"

#include "base/KSLog.h"

#include "kestrineservices/KSSSystemServiceKeys.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceMessage.h"

std::shared_ptr<KSSystemServiceServer> KSSystemServiceServer::sharedInstance() {
    return SharedInstance<KSSystemServiceServer>::get(
        [] { return std::make_shared<KSSystemServiceServer>(); });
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

void KSSystemServiceServer::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    switch (static_cast<KSSSystemServiceMessageType>(type)) {
    case KSSSystemServiceMessageType::FetchUnlockCredentialSet:
    case KSSSystemServiceMessageType::AcquireHardwareButtonAssertion:
        // Neither an unlock credential set nor a hint-suppression assertion
        // is handed out here: the answer holds none.
        message->sendReplyMessageIfExpectedWithPacker({});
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
}

std::shared_ptr<KSSystemServiceServerHardwareButtonDelegate>
KSSystemServiceServer::_delegateForPayload(const Value& payload) const {
    return payload.isDictionary() ? hardwareButtonDelegate() : nullptr;
}

void KSSystemServiceServer::_handleHardwareButtonSetPressEventMask(
    const WKSystemServiceMessage& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message.payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        return;
    }
    delegate->systemServiceServerClientSetEventMaskButtonKindPriority(
        sharedFromThis<KSSystemServiceServer>(), client,
        payload[kKSSHardwareButtonServiceMessageKeyEventMask].unsignedIntegerValue(),
        payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue(),
        payload[kKSSHardwareButtonServiceMessageKeyPriority].integerValue());
}

void KSSystemServiceServer::_handleHardwareButtonSetHapticType(
    const WKSystemServiceMessage& message, const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message.payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        return;
    }
    delegate->systemServiceServerClientSetHapticTypeButtonKind(
        sharedFromThis<KSSystemServiceServer>(), client,
        payload[kKSSHardwareButtonServiceMessageKeyHapticType].integerValue(),
        payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue());
}

void KSSystemServiceServer::_handleHardwareButtonGetHapticType(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto reply = [message](std::int64_t hapticType) {
        message->sendReplyMessageIfExpectedWithPacker([hapticType](Value& answer) {
            answer.set(std::string(kKSSHardwareButtonServiceMessageKeyHapticType), Value(hapticType));
        });
    };
    const Value& payload = message->payload();
    const auto delegate = _delegateForPayload(payload);
    if (!delegate) {
        reply(0);
        return;
    }
    delegate->systemServiceServerClientFetchHapticTypeForButtonKind(
        sharedFromThis<KSSystemServiceServer>(), client,
        payload[kKSSHardwareButtonServiceMessageKeyButtonKind].integerValue(), reply);
}
