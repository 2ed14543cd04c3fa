#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKUIApplicationService;

// Carries out, for the UI application service, what applications ask about
// themselves. Every call arrives on the main thread, for the bundle
// identifier of the application that asked. Held weakly.
class WKUIApplicationServiceDelegate {
public:
    // Takes the badge (a number or a string; null for none).
    using BadgeValueCompletion = std::function<void(const Value& badgeValue)>;

    virtual ~WKUIApplicationServiceDelegate() = default;

    // `badgeValue` is a number, a string, or null to clear the badge.
    virtual void applicationServiceSetBadgeValueForBundleIdentifier(const std::shared_ptr<WKUIApplicationService>& service,
                                                                    const Value& badgeValue,
                                                                    const std::string& bundleIdentifier) = 0;
    // Answers once through `completion`.
    virtual void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
        const std::shared_ptr<WKUIApplicationService>& service, const std::string& bundleIdentifier,
        const BadgeValueCompletion& completion) = 0;
    virtual void applicationServiceDeleteAllSnapshotsForBundleIdentifier(
        const std::shared_ptr<WKUIApplicationService>& service, const std::string& bundleIdentifier) = 0;
    // None: no wake.
    virtual void applicationServiceSetNextWakeDateForBundleIdentifier(
        const std::shared_ptr<WKUIApplicationService>& service, const std::optional<Date>& nextWakeDate,
        const std::string& bundleIdentifier) = 0;
    virtual void applicationServiceSuspendApplicationWithBundleIdentifier(
        const std::shared_ptr<WKUIApplicationService>& service, const std::string& bundleIdentifier) = 0;
};
