#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class DispatchQueue;
class TDDataProviderConnection;

// What the application notification server asks the system shell about
// applications. Queries may come on any thread.
class UserNotificationSystemStateProviding {
public:
    virtual ~UserNotificationSystemStateProviding() = default;
    // The bulletin data-provider connection the server publishes through, and its queue.
    virtual std::shared_ptr<TDDataProviderConnection> dataProviderConnection() const = 0;
    virtual std::shared_ptr<DispatchQueue> tidingsQueue() const = 0;
    virtual bool isApplicationInstalled(const std::string& bundleIdentifier) const = 0;
    virtual bool isApplicationRestricted(const std::string& bundleIdentifier) const = 0;
    virtual bool isBackgroundAppRefreshSupportedForApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool
    isRemoteNotificationBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool shouldUseDefaultDataProviderForBundleIdentifier(const std::string& bundleIdentifier) const = 0;
    virtual bool
    shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) const = 0;
    virtual bool
    shouldShowUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) const = 0;
    virtual std::optional<std::string> displayNameForApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool isInternalApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool isSystemApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool isPaperhallApplication(const std::string& bundleIdentifier) const = 0;
    virtual bool isPaperhallContentBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) const = 0;
    // The name is the server's own spelling. `count` and `day` are in-out.
    virtual bool shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
        const std::string& bundleIdentifier, const Date& date, std::uint64_t& count, std::int64_t& day) const = 0;
    // A content-available push for the application, with its payload and
    // priority (10: at once); the completion runs once it has been handled.
    virtual void handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
        const std::string& bundleIdentifier, const Value& userInfo, std::int64_t priority,
        std::function<void()> completion) = 0;
    // A push with new content for a periodicals application.
    virtual void handlePaperhallNotificationForApplicationUserInfo(const std::string& bundleIdentifier,
                                                                   const Value& userInfo) = 0;
};

// The server that takes applications' notification requests. It runs once
// in the shell's process, with the shell as its system-state provider. A
// registry singleton; main thread.
class UserNotificationServer final : public Object {
public:
    static std::shared_ptr<UserNotificationServer> sharedInstance();
    static std::shared_ptr<UserNotificationServer> sharedInstanceIfExists();

    // Later calls are refused (false) and change nothing.
    bool startWithSystemStateProvider(std::shared_ptr<UserNotificationSystemStateProviding> provider);
    bool isRunning() const { return _systemStateProvider != nullptr; }
    const std::shared_ptr<UserNotificationSystemStateProviding>& systemStateProvider() const {
        return _systemStateProvider;
    }

    // Forgets what the application's notification centre has delivered.
    void removeAllDeliveredNotificationsForBundleIdentifier(const std::string& bundleIdentifier);

private:
    std::shared_ptr<UserNotificationSystemStateProviding> _systemStateProvider;
};
