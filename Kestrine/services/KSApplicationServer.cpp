#include "services/KSApplicationServer.h"

#include "base/KSShellServices.h"
#include "car/KSApplicationServerRoadlinkDelegate.h"
#include "services/KSApplicationServerDelegates.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSApplicationRoadlinkService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceMessage.h"

namespace {

constexpr const char* kQueueLabel = "com.orvane.kestrine.application-server";

std::optional<std::string> bundleIdentifierOf(const Value& payload) {
    return payload[kKSSApplicationServiceMessageKeyBundleIdentifier].asString();
}

// Answers a fetch with `value` under `key`.
void replyWith(const std::shared_ptr<WKSystemServiceMessage>& message, std::string_view key, Value value) {
    message->sendReplyMessageIfExpectedWithPacker(
        [&](Value& reply) { reply.set(std::string(key), std::move(value)); });
}

} // namespace

std::string
KSApplicationServerClientProcessDescription(const std::shared_ptr<WKSystemServiceClient>& client) {
    return client ? client->process()->description() : std::string("(null)");
}

std::shared_ptr<KSApplicationServer> KSApplicationServer::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSApplicationServer>();
}

std::shared_ptr<KSApplicationServer> KSServerServices::applicationServer() {
    return _made(_applicationServer, &KSApplicationServer::create);
}

// Each request checks its own caller, so the facility hears every client.
KSApplicationServer::KSApplicationServer()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::serial(kQueueLabel), nullptr) {}

void KSApplicationServer::noteDidReceiveMessageWithTypeFromClient(
    const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    using Type = KSSApplicationServiceMessageType;
    switch (type) {
    case static_cast<std::int64_t>(KSSApplicationRoadlinkServiceMessageType::FetchIconState):
    case static_cast<std::int64_t>(KSSApplicationRoadlinkServiceMessageType::SetIconState):
    case static_cast<std::int64_t>(KSSApplicationRoadlinkServiceMessageType::ResetIconState):
    case static_cast<std::int64_t>(KSSApplicationRoadlinkServiceMessageType::FetchApplication):
        _handleRoadlinkMessage(message, type, client);
        return;
    case static_cast<std::int64_t>(Type::FetchWhitePointAdaptivityStyle):
        _handleAmbrelFetchWhitePointAdaptivityStyleMessage(message, client);
        return;
    case static_cast<std::int64_t>(Type::FetchRemovability):
        _handleRemovabilityFetchRemovabilityMessage(message, client);
        return;
    case static_cast<std::int64_t>(Type::SetRemovalAllowed):
        _handleRemovabilitySetRemovalAllowedMessage(message, client);
        return;
    case static_cast<std::int64_t>(Type::FetchApplicationShortcutItems):
        _handleShortcutFetchApplicationShortcutItemsMessage(message, client);
        return;
    case static_cast<std::int64_t>(Type::UpdateDynamicApplicationShortcutItems):
        _handleShortcutUpdateDynamicApplicationShortcutItemsMessage(message, client);
        return;
    default:
        KSLogCommon().error(
            "[%{public}@] Client process [%@] sent a message with an unknown format. Ignoring request.",
            className(), KSApplicationServerClientProcessDescription(client));
    }
}

void KSApplicationServer::_handleRoadlinkMessage(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) {
    using Type = KSSApplicationRoadlinkServiceMessageType;
    const Value& payload = message->payload();
    const auto delegate = roadlinkDelegate();
    const bool fetch = type == static_cast<std::int64_t>(Type::FetchIconState) ||
                       type == static_cast<std::int64_t>(Type::FetchApplication);
    if (!payload.isDictionary() || !delegate) {
        if (fetch) {
            message->sendReplyMessageIfExpectedWithPacker([](Value&) {});
        }
        return;
    }
    const auto string = [&payload](std::string_view key) {
        return payload[std::string(key)].asString().value_or("");
    };
    const std::string vehicleId = string(kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier);
    switch (static_cast<Type>(type)) {
    case Type::FetchIconState:
        delegate->applicationServerClientFetchIconOrderForVehicleIdWithCompletion(
            *this, client, vehicleId, [message](const Value& iconState) {
                message->sendReplyMessageIfExpectedWithPacker([&iconState](Value& reply) {
                    if (!iconState.isNull()) {
                        reply.set(std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState), iconState);
                    }
                });
            });
        break;
    case Type::SetIconState:
        delegate->applicationServerClientSetIconOrderHiddenIconsForVehicleId(
            *this, client, payload[std::string(kKSSApplicationRoadlinkServiceMessageKeyIconState)],
            payload[std::string(kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons)], vehicleId);
        break;
    case Type::ResetIconState:
        delegate->applicationServerClientResetAppIdentifierOrderForVehicleId(*this, client, vehicleId);
        break;
    case Type::FetchApplication:
        delegate->applicationServerClientFetchApplicationForBundleIdentifierInVehicleWithCompletion(
            *this, client, string(kKSSApplicationServiceMessageKeyBundleIdentifier), vehicleId,
            [message](const std::optional<std::string>& displayName, std::shared_ptr<const TKImage> image) {
                message->sendReplyMessageIfExpectedWithPacker([&](Value& reply) {
                    if (displayName) {
                        reply.set(std::string(kKSSApplicationRoadlinkServiceServerMessageKeyDisplayName),
                                  Value(*displayName));
                    }
                    if (const std::optional<TKImage::Bytes> png = image ? image->pngData() : std::nullopt) {
                        reply.set(std::string(kKSSApplicationRoadlinkServiceServerMessageKeyIconImage),
                                  Value(*png));
                        reply.set(std::string(kKSSApplicationRoadlinkServiceServerMessageKeyIconImageScale),
                                  Value(image->scale()));
                    }
                });
            });
        break;
    }
}

void KSApplicationServer::_handleAmbrelFetchWhitePointAdaptivityStyleMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto completion = [message](std::int64_t style) {
        replyWith(message, kKSSApplicationAmbrelServiceServerMessageKeyWhitePointAdaptivityStyle,
                  Value(style));
    };
    const Value& payload = message->payload();
    const auto delegate = ambrelDelegate();
    if (!payload.isDictionary() || !delegate) {
        completion(0);
        return;
    }
    const auto displayId = static_cast<std::uint32_t>(
        payload[kKSSApplicationAmbrelServiceClientMessageKeyDisplayId].unsignedIntegerValue(0));
    delegate->applicationServerClientFetchWhitePointAdaptivityStyleForDisplayIdWithCompletion(
        *this, client, displayId, completion);
}

void KSApplicationServer::_handleRemovabilityFetchRemovabilityMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto completion = [message](KSSApplicationRemovability removability) {
        replyWith(message, kKSSApplicationRemovabilityServiceServerMessageKeyRemovability,
                  Value(static_cast<std::int64_t>(removability)));
    };
    const Value& payload = message->payload();
    const auto delegate = removabilityDelegate();
    if (!payload.isDictionary() || !delegate) {
        completion(KSSApplicationRemovability::Unknown);
        return;
    }
    delegate->applicationServerClientFetchRemovabilityForBundleIdentifierWithCompletion(
        *this, client, bundleIdentifierOf(payload), completion);
}

void KSApplicationServer::_handleRemovabilitySetRemovalAllowedMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message->payload();
    if (const auto delegate = removabilityDelegate(); delegate && payload.isDictionary()) {
        delegate->applicationServerClientSetRemovalAllowedForBundleIdentifier(
            *this, client,
            payload[kKSSApplicationRemovabilityServiceClientMessageKeyAllowed].boolValue(false),
            bundleIdentifierOf(payload));
    }
    // The sender hears the removability as it stands after the change.
    _handleRemovabilityFetchRemovabilityMessage(message, client);
}

void KSApplicationServer::_handleShortcutFetchApplicationShortcutItemsMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const auto completion = [message](const std::optional<KSSApplicationShortcutServiceFetchResult>& result) {
        message->sendReplyMessageIfExpectedWithPacker([&result](Value& reply) {
            if (result) {
                reply.set(std::string(kKSSApplicationShortcutServiceServerMessageKeyResult),
                          result->propertyList());
            }
        });
    };
    const Value& payload = message->payload();
    const auto delegate = shortcutDelegate();
    if (!payload.isDictionary() || !delegate) {
        completion(std::nullopt);
        return;
    }
    delegate->applicationServerClientFetchApplicationShortcutItemsOfTypesForBundleIdentifierWithCompletion(
        *this, client,
        payload[kKSSApplicationShortcutServiceClientMessageKeyItemTypes].unsignedIntegerValue(0),
        bundleIdentifierOf(payload), completion);
}

void KSApplicationServer::_handleShortcutUpdateDynamicApplicationShortcutItemsMessage(
    const std::shared_ptr<WKSystemServiceMessage>& message,
    const std::shared_ptr<WKSystemServiceClient>& client) {
    const Value& payload = message->payload();
    const auto delegate = shortcutDelegate();
    if (!payload.isDictionary() || !delegate) {
        return;
    }
    delegate->applicationServerClientSetDynamicApplicationShortcutItemsForBundleIdentifier(
        *this, client,
        KSSApplicationShortcutItem::itemsFromPropertyList(
            payload[kKSSApplicationShortcutServiceClientMessageKeyDynamicApplicationShortcutItems]),
        bundleIdentifierOf(payload));
}
