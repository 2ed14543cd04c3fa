#pragma once

#include "foundation/Date.h"
#include "foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKTKApplicationService;

// Carries out, for the toolkit application service, what applications ask about
// themselves. Every call arrives on the main thread, for the bundle
// identifier of the application that asked. Held weakly.
class WKTKApplicationServiceDelegate {
public:
    // Takes the badge (a number or a string; null for none).
    using BadgeValueCompletion = std::function<void(const Value& badgeValue)>;

    virtual ~WKTKApplicationServiceDelegate() = default;

    // `badgeValue` is a number, a string, or null to clear the badge.
    virtual void
    applicationServiceSetBadgeValueForBundleIdentifier(const std::shared_ptr<WKTKApplicationService>& service,
                                                       const Value& badgeValue,
                                                       const std::string& bundleIdentifier) = 0;
    // Answers once through `completion`.
    virtual void applicationServiceGetBadgeValueForBundleIdentifierWithCompletion(
        const std::shared_ptr<WKTKApplicationService>& service, const std::string& bundleIdentifier,
        const BadgeValueCompletion& completion) = 0;
    virtual void applicationServiceDeleteAllSnapshotsForBundleIdentifier(
        const std::shared_ptr<WKTKApplicationService>& service, const std::string& bundleIdentifier) = 0;
    // None: no wake.
    virtual void applicationServiceSetNextWakeDateForBundleIdentifier(
        const std::shared_ptr<WKTKApplicationService>& service, const std::optional<Date>& nextWakeDate,
        const std::string& bundleIdentifier) = 0;
    virtual void applicationServiceSuspendApplicationWithBundleIdentifier(
        const std::shared_ptr<WKTKApplicationService>& service, const std::string& bundleIdentifier) = 0;
};
