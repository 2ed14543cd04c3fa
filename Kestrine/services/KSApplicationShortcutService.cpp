#include "services/KSApplicationShortcutService.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"
#include "services/KSApplicationServer.h"
#include "services/KSApplicationShortcutStoreManager.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKSystemServiceClient.h"

namespace {

std::shared_ptr<KSApplication> applicationFor(const std::optional<std::string>& bundleIdentifier) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller && bundleIdentifier ? controller->applicationWithBundleIdentifier(*bundleIdentifier)
                                          : nullptr;
}

bool grants(const WKServiceClientAuthenticator& authenticator,
            const std::shared_ptr<WKSystemServiceClient>& client) {
    bool granted = false;
    authenticator.authenticateAuditTokenWithResult(
        client->auditToken(),
        [&granted](bool authenticated, const std::string&) { granted = authenticated; });
    return granted;
}

} // namespace

std::shared_ptr<KSApplicationShortcutService> KSApplicationShortcutService::create() {
    KS_ASSERT_MAIN_THREAD();
    auto service = std::make_shared<KSApplicationShortcutService>();
    KSShellServices::current().servers().applicationServer()->setShortcutDelegate(service);
    return service;
}

std::shared_ptr<KSApplicationShortcutService> KSServerServices::applicationShortcutService() {
    return _made(_applicationShortcutService, &KSApplicationShortcutService::create);
}

KSApplicationShortcutService::KSApplicationShortcutService()
    : _serviceClientFullAccessEntitlementAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSApplicationShortcutServiceFullAccessEntitlement))),
      _serviceClientCustomImageEntitlementAuthenticator(std::make_shared<WKServiceClientAuthenticator>(
          std::string(KSSApplicationShortcutServiceCustomImageEntitlement))) {}

void KSApplicationShortcutService::_checkEntitlementsForClientWithCompletionHandler(
    const std::shared_ptr<WKSystemServiceClient>& client,
    const std::function<void(std::uint64_t)>& completion) const {
    if (!completion) {
        return;
    }
    if (!client) {
        completion(0);
        return;
    }
    std::uint64_t entitlements = 0;
    if (grants(*_serviceClientFullAccessEntitlementAuthenticator, client)) {
        entitlements |= kEntitlementFullAccess;
    }
    if (grants(*_serviceClientCustomImageEntitlementAuthenticator, client)) {
        entitlements |= kEntitlementCustomImage;
    }
    completion(entitlements);
}

void KSApplicationShortcutService::authenticateClientForBundleIdentifierWithCompletionHandler(
    const std::shared_ptr<WKSystemServiceClient>& client, const std::optional<std::string>& bundleIdentifier,
    const std::function<void(bool, std::uint64_t, const std::optional<std::string>&)>& completion) const {
    if (!completion) {
        return;
    }
    if (!client) {
        completion(false, 0, std::nullopt);
        return;
    }
    _checkEntitlementsForClientWithCompletionHandler(client, [&](std::uint64_t entitlements) {
        const std::optional<std::string>& own = client->process()->bundleIdentifier();
        if (bundleIdentifier && bundleIdentifier != own) {
            completion((entitlements & kEntitlementFullAccess) != 0, entitlements, bundleIdentifier);
            return;
        }
        completion(true, entitlements, own);
    });
}

std::vector<KSSApplicationShortcutItem>
KSApplicationShortcutService::_sanitizeApplicationShortcutItemsWithEntitlements(
    const std::vector<KSSApplicationShortcutItem>& items, std::uint64_t entitlements) const {
    std::vector<KSSApplicationShortcutItem> sanitized;
    sanitized.reserve(items.size());
    for (KSSApplicationShortcutItem item : items) {
        if ((entitlements & kEntitlementFullAccess) == 0 && item.bundleIdentifierToLaunch()) {
            KSLogCommon().error(
                "[%{public}@] Client is not entitled to set bundleIdentifierToLaunch. Ignoring.",
                className());
            item.setBundleIdentifierToLaunch(std::nullopt);
        }
        if ((entitlements & (kEntitlementFullAccess | kEntitlementCustomImage)) == 0 && item.icon()) {
            const auto& icon = *item.icon();
            if (icon.kind() == KSSApplicationShortcutIcon::Kind::CustomImage) {
                KSLogCommon().error(
                    "[%{public}@] Client is not entitled to set an icon using a custom (dynamic, "
                    "non-masked) image. Ignoring.",
                    className());
                item.setIcon(nullptr);
            } else if (icon.kind() == KSSApplicationShortcutIcon::Kind::Contact &&
                       static_cast<const KSSApplicationShortcutContactIcon&>(icon).imageData()) {
                KSLogCommon().error("[%{public}@] Client is not entitled to set a contact icon with custom "
                                    "image data. Ignoring.",
                                    className());
                item.setIcon(nullptr);
            }
        }
        sanitized.push_back(std::move(item));
    }
    return sanitized;
}

void KSApplicationShortcutService::
    applicationServerClientFetchApplicationShortcutItemsOfTypesForBundleIdentifierWithCompletion(
        KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client, std::uint64_t types,
        const std::optional<std::string>& bundleIdentifier, FetchCompletion completion) {
    if (!completion) {
        return;
    }
    authenticateClientForBundleIdentifierWithCompletionHandler(
        client, bundleIdentifier,
        [&](bool allowed, std::uint64_t, const std::optional<std::string>& actedOn) {
            if (!allowed) {
                KSLogCommon().error("[%{public}@] Client process [%@] is not entitled to request application "
                                    "shortcut items on behalf of another process. Ignoring request.",
                                    className(), KSApplicationServerClientProcessDescription(client));
                completion(std::nullopt);
                return;
            }
            KSSApplicationShortcutServiceFetchResult::Items staticItems;
            KSSApplicationShortcutServiceFetchResult::Items dynamicItems;
            if (const auto application = applicationFor(actedOn)) {
                if ((types & KSSApplicationShortcutItemTypeStatic) != 0) {
                    staticItems = KSSApplicationShortcutItem::itemsFromBundleDeclarations(
                        application->info()->staticApplicationShortcutItems());
                }
                if ((types & KSSApplicationShortcutItemTypeDynamic) != 0) {
                    dynamicItems = KSShellServices::current()
                                       .servers().applicationShortcutStoreManager()
                                       ->applicationShortcutItemsForBundleIdentifierWithVersion(
                                           application->bundleIdentifier(),
                                           application->info()->dynamicApplicationShortcutItemsVersion());
                }
            }
            completion(
                KSSApplicationShortcutServiceFetchResult(std::move(staticItems), std::move(dynamicItems)));
        });
}

void KSApplicationShortcutService::
    applicationServerClientSetDynamicApplicationShortcutItemsForBundleIdentifier(
        KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client,
        std::vector<KSSApplicationShortcutItem> items, const std::optional<std::string>& bundleIdentifier) {
    authenticateClientForBundleIdentifierWithCompletionHandler(
        client, bundleIdentifier,
        [&](bool allowed, std::uint64_t entitlements, const std::optional<std::string>& actedOn) {
            if (!allowed) {
                KSLogCommon().error(
                    "[%{public}@] Client process [%@] is not entitled to change dynamic application "
                    "shortcut items on behalf of another process. Ignoring request.",
                    className(), KSApplicationServerClientProcessDescription(client));
                return;
            }
            const auto application = applicationFor(actedOn);
            if (!application) {
                return;
            }
            KSShellServices::current()
                .servers().applicationShortcutStoreManager()
                ->setApplicationShortcutItemsForBundleIdentifierWithVersion(
                    _sanitizeApplicationShortcutItemsWithEntitlements(items, entitlements),
                    application->bundleIdentifier(),
                    application->info()->dynamicApplicationShortcutItemsVersion());
        });
}
