#pragma once

#include "welkin/WKSystemServiceFacility.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

class KSWallpaperServer;

// Answers the wallpaper server's requests: the thumbnail of a variant.
class KSWallpaperServerDelegate {
public:
    // The handler takes the thumbnail's bytes, or none; from any thread, once.
    using ThumbnailCompletion = std::function<void(std::optional<std::vector<std::uint8_t>> data)>;

    virtual ~KSWallpaperServerDelegate() = default;
    virtual void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(KSWallpaperServer& server,
                                                                             std::int64_t variant,
                                                                             ThumbnailCompletion completion) = 0;
};

// The wallpaper service of other processes (KSSWallpaperServiceIdentifier):
// entitled clients fetch a variant's thumbnail. Messages arrive and are
// checked on the server's serial queue; every fetch gets one reply, empty
// when it is malformed, its sender not entitled, its variant invalid or
// nobody answers. A message of another type is logged and not answered. One
// per process.
class KSWallpaperServer final : public WKSystemServiceFacility {
public:
    static constexpr const char* kQueueLabel = "com.orvane.kestrine.wallpaper-server";

    static std::shared_ptr<KSWallpaperServer> create();
    KSWallpaperServer();

    std::shared_ptr<KSWallpaperServerDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<KSWallpaperServerDelegate>& delegate);

protected:
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                 std::int64_t type,
                                                 const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    void _handleFetchThumbnailMessageFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                                const std::shared_ptr<WKSystemServiceClient>& client);

    mutable std::mutex _delegateMutex;
    std::weak_ptr<KSWallpaperServerDelegate> _delegate;

    // The variant under the variant key when it is 0 or 1 (a missing key
    // reads 0), else -1.
    static std::int64_t _wallpaperVariantFromXPCDictionary(const Value& message);
};
