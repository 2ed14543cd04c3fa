/*
 * Receives wallpaper messages from client processes and answers the one type it knows, a thumbnail
 * fetch. A request passes through checks of its payload, the client's entitlement and the variant
 * before it reaches the delegate, which supplies the image data through a reply closure. A fetch
 * refused on the way still gets a reply, without image data. The delegate is held weakly behind a
 * mutex, so it can be set on one thread while a message is handled on another.
 */
#include "wallpaper/KSWallpaperServer.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "kestrineservices/KSSWallpaperServiceKeys.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWAuditToken.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceMessage.h"

namespace {

// The creation of the one server, between these two trace points.
constexpr std::uint32_t kTracePointServerWillBeMade = 730083512;
constexpr std::uint32_t kTracePointServerMade = 730083516;

} // namespace

std::shared_ptr<KSWallpaperServer> KSWallpaperServer::create() {
    KSTracePoint(kTracePointServerWillBeMade);
    auto server = std::make_shared<KSWallpaperServer>();
    KSTracePoint(kTracePointServerMade);
    return server;
}

std::shared_ptr<KSWallpaperServer> KSWallpaperServices::wallpaperServer() {
    return _made(_wallpaperServer, &KSWallpaperServer::create);
}

KSWallpaperServer::KSWallpaperServer()
    : WKSystemServiceFacility(std::string(KSSWallpaperServiceIdentifier), DispatchQueue::serial(kQueueLabel),
                              nullptr) {}

std::shared_ptr<KSWallpaperServerDelegate> KSWallpaperServer::delegate() const {
    std::lock_guard lock(_delegateMutex);
    // Gives out a strong reference, so the delegate outlives the lock for as long as the caller
    // uses it; null means none is set or it has gone.
    return _delegate.lock();
}

void KSWallpaperServer::setDelegate(const std::shared_ptr<KSWallpaperServerDelegate>& delegate) {
    std::lock_guard lock(_delegateMutex);
    _delegate = delegate;
}

std::int64_t KSWallpaperServer::_wallpaperVariantFromXPCDictionary(const Value& message) {
    const Value& variant = message[kKSSWallpaperServiceClientMessageKeyVariant];
    // A message without the key means variant 0, the lock screen, whereas -1 marks a value that is
    // present but unusable.
    if (variant.isNull()) return 0;
    // The whole value is checked: one whose low bits alone would read 0 or 1 is no variant.
    if (!variant.isInteger() || variant.isUnsignedInteger()) return -1;
    const std::int64_t value = variant.integerValue(-1);
    // Compared at full width: 4294967296, whose low 32 bits are all zero, gives -1 and not 0.
    return value == 0 || value == 1 ? value : -1;
}

void KSWallpaperServer::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                                std::int64_t type,
                                                                const std::shared_ptr<WKSystemServiceClient>& client) {
    if (type == kKSSWallpaperServiceMessageTypeFetchThumbnail) {
        _handleFetchThumbnailMessageFromClient(message, client);
        return;
    }
    // Other types are only logged here; no reply is sent for them.
    KSLogCommon().error("[%{public}@] Client process [%@] sent a message with an unknown format. Ignoring request.",
                        className(), client->process()->description());
}

void KSWallpaperServer::_handleFetchThumbnailMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                               const std::shared_ptr<WKSystemServiceClient>& client) {
    // Captures the message by value, so the delegate may keep the closure and answer later. With
    // no data the reply goes out without the image key.
    const auto reply = [message](std::optional<std::vector<std::uint8_t>> data) {
        message->sendReplyMessageIfExpectedWithPacker([&data](Value& packed) {
            if (data) packed.set(std::string(kKSSWallpaperServiceClientMessageKeyImageData), Value(std::move(*data)));
        });
    };
    const Value& payload = message->payload();
    const auto& token = client->auditToken();
    // The order matters: the token is tested for presence before it is used to look up the
    // entitlement, and all of this comes before the variant is read.
    if (!payload.isDictionary() || !token || !token->hasEntitlement(KSSWallpaperFetchServiceEntitlement)) {
        reply(std::nullopt);
        return;
    }
    const std::int64_t variant = _wallpaperVariantFromXPCDictionary(payload);
    // Taken once into a local, so the delegate that passes the check below is the one called and
    // stays alive during the call.
    const auto answering = delegate();
    if (variant == -1 || !answering) {
        reply(std::nullopt);
        return;
    }
    answering->wallpaperServerFetchThumbnailDataForVariantCompletionHandler(*this, variant, reply);
}
