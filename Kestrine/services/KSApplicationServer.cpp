#include "services/KSApplicationServer.h"

#include "services/KSApplicationServerRoadlinkDelegate.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "kestrineservices/KSSApplicationRoadlinkService.h"
#include "welkin/WKSystemServiceMessage.h"

std::shared_ptr<KSApplicationServer> KSApplicationServer::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSApplicationServer>::get([] { return std::make_shared<KSApplicationServer>(); });
}

std::shared_ptr<KSApplicationServer> KSApplicationServer::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationServer>::ifExists();
}

// Each request checks its own caller, so the facility hears every client.
KSApplicationServer::KSApplicationServer()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::main(), nullptr) {}

void KSApplicationServer::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                                  std::int64_t type,
                                                                  const std::shared_ptr<WKSystemServiceClient>& client) {
    using Type = KSSApplicationRoadlinkServiceMessageType;
    if (type < static_cast<std::int64_t>(Type::FetchIconState) ||
        type > static_cast<std::int64_t>(Type::FetchApplication)) {
        WKSystemServiceFacility::noteDidReceiveMessageWithTypeFromClient(message, type, client);
        return;
    }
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
                        reply.set(std::string(kKSSApplicationRoadlinkServiceServerMessageKeyIconImage), Value(*png));
                        reply.set(std::string(kKSSApplicationRoadlinkServiceServerMessageKeyIconImageScale),
                                  Value(image->scale()));
                    }
                });
            });
        break;
    }
}
