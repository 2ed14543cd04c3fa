/*
 * Tells clients of the application server whether an application can be removed, and lets them
 * allow or forbid removal. Both requests take the same path: the bundle identifier is settled, the
 * client is checked against it, and only then does the work go to the main queue, where the
 * application is looked up. A client may act on its own application freely; acting on another
 * needs the entitlement that the constructor gives the authenticator.
 */
#include "services/KSApplicationRemovabilityService.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"
#include "services/KSApplicationServer.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/RWSApplicationDataStore.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceClient.h"

namespace {

// Without a given identifier the client means itself. The client must not be null in that case, so
// the callers test it first.
std::optional<std::string> ownOrGiven(const std::shared_ptr<WKSystemServiceClient>& client,
                                      const std::optional<std::string>& bundleIdentifier) {
    return bundleIdentifier ? bundleIdentifier : client->process()->bundleIdentifier();
}

KSSApplicationRemovability removabilityOf(const std::optional<std::string>& bundleIdentifier) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = controller && bundleIdentifier
                                 ? controller->applicationWithBundleIdentifier(*bundleIdentifier)
                                 : nullptr;
    // Unknown covers three cases alike: no controller yet, no identifier, or no application by
    // that name.
    if (!application) {
        return KSSApplicationRemovability::Unknown;
    }
    // Support is asked before permission: an application that cannot be uninstalled is
    // NotRemovable whatever its permission says.
    if (!application->isUninstallSupported()) {
        return KSSApplicationRemovability::NotRemovable;
    }
    return application->isUninstallAllowed() ? KSSApplicationRemovability::Removable
                                             : KSSApplicationRemovability::RemovalNotAllowed;
}

} // namespace

std::shared_ptr<KSApplicationRemovabilityService> KSApplicationRemovabilityService::create() {
    KS_ASSERT_MAIN_THREAD();
    auto service = std::make_shared<KSApplicationRemovabilityService>();
    KSShellServices::current().servers().applicationServer()->setRemovabilityDelegate(service);
    return service;
}

std::shared_ptr<KSApplicationRemovabilityService> KSServerServices::applicationRemovabilityService() {
    return _made(_applicationRemovabilityService, &KSApplicationRemovabilityService::create);
}

KSApplicationRemovabilityService::KSApplicationRemovabilityService()
    : _serviceClientAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSApplicationRemovabilityServiceProxyEntitlement))) {}

void KSApplicationRemovabilityService::authenticateClientForBundleIdentifierWithCompletionHandler(
    const std::shared_ptr<WKSystemServiceClient>& client, const std::optional<std::string>& bundleIdentifier,
    const std::function<void(bool allowed, const std::optional<std::string>& bundleIdentifier)>& completion)
    const {
    if (!completion) {
        return;
    }
    if (!client) {
        completion(false, std::nullopt);
        return;
    }
    // Without the first test a missing identifier could equal that of a process that has none, and
    // such a client would pass; instead it goes on to the entitlement check. For example,
    // com.example.a asking about com.example.a passes here, while asking about com.example.b needs
    // the entitlement.
    if (bundleIdentifier && bundleIdentifier == client->process()->bundleIdentifier()) {
        completion(true, bundleIdentifier);
        return;
    }
    // The callback holds references to this call's arguments, so it has to run before this
    // function returns.
    _serviceClientAuthenticator->authenticateAuditTokenWithResult(
        client->auditToken(), [&](bool authenticated, const std::string&) {
            completion(authenticated, authenticated ? bundleIdentifier : std::nullopt);
        });
}

void KSApplicationRemovabilityService::
    applicationServerClientFetchRemovabilityForBundleIdentifierWithCompletion(
        KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client,
        const std::optional<std::string>& bundleIdentifier,
        std::function<void(KSSApplicationRemovability removability)> completion) {
    if (!completion) {
        return;
    }
    // A null client skips ownOrGiven, which could dereference it, and is then refused by the
    // authentication with allowed false.
    authenticateClientForBundleIdentifierWithCompletionHandler(
        client, client ? ownOrGiven(client, bundleIdentifier) : bundleIdentifier,
        [&](bool allowed, const std::optional<std::string>& actedOn) {
            if (!allowed) {
                KSLogCommon().error("[%{public}@] Client process [%@] is not entitled to request application "
                                    "removability on behalf of another process. Ignoring request.",
                                    className(), KSApplicationServerClientProcessDescription(client));
                // The refused client is answered right away, with the same value as for an
                // application that is not found.
                completion(KSSApplicationRemovability::Unknown);
                return;
            }
            // Both actedOn and completion are captured by value, since the references of the outer
            // callback may be gone when the main queue runs this.
            DispatchQueue::main()->async([actedOn, completion] { completion(removabilityOf(actedOn)); });
        });
}

void KSApplicationRemovabilityService::applicationServerClientSetRemovalAllowedForBundleIdentifier(
    KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client, bool allowed,
    const std::optional<std::string>& bundleIdentifier) {
    authenticateClientForBundleIdentifierWithCompletionHandler(
        client, client ? ownOrGiven(client, bundleIdentifier) : bundleIdentifier,
        [&](bool authenticated, const std::optional<std::string>& actedOn) {
            // This request has no completion, so a refusal shows only in the log.
            if (!authenticated) {
                KSLogCommon().error("[%{public}@] Client process [%@] is not entitled to set application "
                                    "removability on behalf of another process. Ignoring request.",
                                    className(), KSApplicationServerClientProcessDescription(client));
                return;
            }
            DispatchQueue::main()->async([actedOn, allowed] {
                const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
                // A found application implies that actedOn holds a value, which is why it can be
                // dereferenced below without another test.
                const auto application =
                    controller && actedOn ? controller->applicationWithBundleIdentifier(*actedOn) : nullptr;
                // Only a removable system application keeps a choice; the
                // others are removable, or not, whatever is asked.
                if (application && application->info()->uninstallCapability() ==
                                       KSApplicationUninstallCapability::RemovableSystemApplication) {
                    if (const auto store = RWSApplicationDataStore::storeForApplication(*actedOn)) {
                        store->setObjectForKey(Value(allowed), std::string(KSApplicationUninstallAllowedKey));
                    }
                }
            });
        });
}
