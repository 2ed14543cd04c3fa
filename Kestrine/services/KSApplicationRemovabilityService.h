#pragma once

#include "services/KSApplicationServerDelegates.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKServiceClientAuthenticator;

// Answers whether an application may be removed by the user, and lets it be
// allowed or not. A process asks about itself freely; asking about another
// application takes the proxy entitlement. The answers come from the
// application records, on the main queue. Made at start-up.
class KSApplicationRemovabilityService final : public Object, public KSApplicationServerRemovabilityDelegate {
public:
    static std::shared_ptr<KSApplicationRemovabilityService> create();

    KSApplicationRemovabilityService();

    void applicationServerClientFetchRemovabilityForBundleIdentifierWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        const std::optional<std::string>& bundleIdentifier,
        std::function<void(KSSApplicationRemovability removability)> completion) override;
    void applicationServerClientSetRemovalAllowedForBundleIdentifier(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client, bool allowed,
        const std::optional<std::string>& bundleIdentifier) override;

    // (allowed, the bundle identifier acted on: the one given, or the client's own).
    void authenticateClientForBundleIdentifierWithCompletionHandler(
        const std::shared_ptr<WKSystemServiceClient>& client,
        const std::optional<std::string>& bundleIdentifier,
        const std::function<void(bool allowed, const std::optional<std::string>& bundleIdentifier)>&
            completion) const;

private:
    const std::shared_ptr<WKServiceClientAuthenticator> _serviceClientAuthenticator;
};
