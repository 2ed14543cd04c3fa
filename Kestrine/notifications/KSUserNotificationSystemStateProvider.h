#pragma once

#include "foundation/Object.h"
#include "usernotifications/UserNotificationServer.h"

#include <memory>
#include <optional>
#include <string>

class KSApplication;
class KSPaperhallApplication;

// The shell's answers to the application notification server: each looks the
// application up in the application registry (only once the registry exists)
// and answers false, none or 0 for one it does not know, except that an unknown
// application is shown the permission alert. Queries may come from any
// thread and only read the registry. Handed to the server at start-up.
class KSUserNotificationSystemStateProvider final : public Object, public UserNotificationSystemStateProviding {
public:
    std::shared_ptr<TDDataProviderConnection> dataProviderConnection() const override;
    std::shared_ptr<DispatchQueue> tidingsQueue() const override;
    bool isApplicationInstalled(const std::string& bundleIdentifier) const override;
    bool isApplicationRestricted(const std::string& bundleIdentifier) const override;
    bool isBackgroundAppRefreshSupportedForApplication(const std::string& bundleIdentifier) const override;
    bool isRemoteNotificationBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) const override;
    bool shouldUseDefaultDataProviderForBundleIdentifier(const std::string& bundleIdentifier) const override;
    bool shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(
        const std::string& bundleIdentifier) const override;
    bool shouldShowUserNotificationPermissionAlertForBundleIdentifier(
        const std::string& bundleIdentifier) const override;
    std::optional<std::string> displayNameForApplication(const std::string& bundleIdentifier) const override;
    bool isInternalApplication(const std::string& bundleIdentifier) const override;
    bool isSystemApplication(const std::string& bundleIdentifier) const override;
    bool isPaperhallApplication(const std::string& bundleIdentifier) const override;
    bool isPaperhallContentBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) const override;
    // Only a periodicals application is throttled, by its daily allowance.
    bool shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(const std::string& bundleIdentifier,
                                                                                const Date& date,
                                                                                std::uint64_t& count,
                                                                                std::int64_t& day) const override;
    // Both hand the push on on the main queue: to the background fetch
    // manager, or as a background launch of the periodicals application.
    void handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
        const std::string& bundleIdentifier, const Value& userInfo, std::int64_t priority,
        std::function<void()> completion) override;
    void handlePaperhallNotificationForApplicationUserInfo(const std::string& bundleIdentifier,
                                                           const Value& userInfo) override;

private:
    static std::shared_ptr<KSApplication> _applicationWithBundleIdentifier(const std::string& bundleIdentifier);
    static std::shared_ptr<KSPaperhallApplication>
    _paperhallApplicationWithBundleIdentifier(const std::string& bundleIdentifier);
};
