#pragma once

#include "services/KSApplicationServerDelegates.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WKServiceClientAuthenticator;

// Answers applications' requests for their static and dynamic shortcut
// items, and stores the dynamic items they set, stripped of what the caller
// may not set: only full access launches another application from an item
// and acts for another application; icons of the caller's own images need
// full access or the custom-image entitlement. Works on the application
// server's queue; the store takes care of its own locking. Made at start-up.
class KSApplicationShortcutService final : public Object, public KSApplicationServerShortcutDelegate {
public:
    // The entitlement bits of a request.
    static constexpr std::uint64_t kEntitlementCustomImage = 1;
    static constexpr std::uint64_t kEntitlementFullAccess = 2;

    static std::shared_ptr<KSApplicationShortcutService> create();

    KSApplicationShortcutService();

    void applicationServerClientFetchApplicationShortcutItemsOfTypesForBundleIdentifierWithCompletion(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::uint64_t types, const std::optional<std::string>& bundleIdentifier,
        FetchCompletion completion) override;
    void applicationServerClientSetDynamicApplicationShortcutItemsForBundleIdentifier(
        KSApplicationServer& server, const std::shared_ptr<WKSystemServiceClient>& client,
        std::vector<KSSApplicationShortcutItem> items,
        const std::optional<std::string>& bundleIdentifier) override;

    // (allowed, entitlement bits, the bundle identifier acted on).
    void authenticateClientForBundleIdentifierWithCompletionHandler(
        const std::shared_ptr<WKSystemServiceClient>& client,
        const std::optional<std::string>& bundleIdentifier,
        const std::function<void(bool, std::uint64_t, const std::optional<std::string>&)>& completion) const;

private:
    const std::shared_ptr<WKServiceClientAuthenticator> _serviceClientFullAccessEntitlementAuthenticator;
    const std::shared_ptr<WKServiceClientAuthenticator> _serviceClientCustomImageEntitlementAuthenticator;

    void _checkEntitlementsForClientWithCompletionHandler(
        const std::shared_ptr<WKSystemServiceClient>& client,
        const std::function<void(std::uint64_t)>& completion) const;
    // Copies of `items`, in order, with what `entitlements` do not allow cleared (and logged).
    std::vector<KSSApplicationShortcutItem>
    _sanitizeApplicationShortcutItemsWithEntitlements(const std::vector<KSSApplicationShortcutItem>& items,
                                                      std::uint64_t entitlements) const;
};
