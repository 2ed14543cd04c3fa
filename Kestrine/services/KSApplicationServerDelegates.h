#pragma once

#include "kestrineservices/KSSApplicationService.h"
#include "kestrineservices/KSSApplicationShortcutItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplicationServer;
class WKSystemServiceClient;

// Who answers the application service's requests besides the car launcher's
// (KSApplicationServerRoadlinkDelegate.h). Called on the application server's
// queue; each checks its own callers, and an answer may come later, from any
// thread. A missing bundle identifier stands for the client's own.

class KSApplicationServerAmbrelDelegate {
public:
    virtual ~KSApplicationServerAmbrelDelegate() = default;
    virtual void applicationServerClientFetchWhitePointAdaptivityStyleForDisplayIdWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::uint32_t displayId, std::function<void(std::int64_t style)> completion) = 0;
};

class KSApplicationServerRemovabilityDelegate {
public:
    virtual ~KSApplicationServerRemovabilityDelegate() = default;
    virtual void applicationServerClientFetchRemovabilityForBundleIdentifierWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        const std::optional<std::string>& bundleIdentifier,
        std::function<void(KSSApplicationRemovability removability)> completion) = 0;
    virtual void applicationServerClientSetRemovalAllowedForBundleIdentifier(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client, bool allowed,
        const std::optional<std::string>& bundleIdentifier) = 0;
};

class KSApplicationServerShortcutDelegate {
public:
    using FetchCompletion =
        std::function<void(const std::optional<KSSApplicationShortcutServiceFetchResult>& result)>;

    virtual ~KSApplicationServerShortcutDelegate() = default;
    virtual void applicationServerClientFetchApplicationShortcutItemsOfTypesForBundleIdentifierWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::uint64_t types, const std::optional<std::string>& bundleIdentifier,
        FetchCompletion completion) = 0;
    virtual void applicationServerClientSetDynamicApplicationShortcutItemsForBundleIdentifier(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::vector<KSSApplicationShortcutItem> items,
        const std::optional<std::string>& bundleIdentifier) = 0;
};
