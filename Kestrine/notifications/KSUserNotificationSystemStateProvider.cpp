#include "notifications/KSUserNotificationSystemStateProvider.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"

#include "dispatch/DispatchQueue.h"
#include "tidings/TDDataProvider.h"

std::shared_ptr<KSApplication>
KSUserNotificationSystemStateProvider::_applicationWithBundleIdentifier(const std::string& bundleIdentifier) const {
    const auto controller = KSApplicationController::sharedInstanceIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<TDDataProviderConnection> KSUserNotificationSystemStateProvider::dataProviderConnection() const {
    const auto application = KSApp();
    return application ? application->tidingsConnection() : nullptr;
}

std::shared_ptr<DispatchQueue> KSUserNotificationSystemStateProvider::tidingsQueue() const {
    const auto application = KSApp();
    return application ? application->tidingsQueue() : nullptr;
}

bool KSUserNotificationSystemStateProvider::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return _applicationWithBundleIdentifier(bundleIdentifier) != nullptr;
}

bool KSUserNotificationSystemStateProvider::isApplicationRestricted(const std::string& bundleIdentifier) const {
    const auto application = KSApp();
    return application && application->isBundleIdentifierRestrictionDisabled(bundleIdentifier);
}

bool KSUserNotificationSystemStateProvider::isBackgroundAppRefreshSupportedForApplication(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->supportsBackgroundAppRefresh();
}

bool KSUserNotificationSystemStateProvider::isRemoteNotificationBackgroundModeSupportedForApplication(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->supportsRemoteNotificationBackgroundMode();
}

bool KSUserNotificationSystemStateProvider::shouldUseDefaultDataProviderForBundleIdentifier(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->requiresRLNDataProvider();
}

bool KSUserNotificationSystemStateProvider::shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->shouldSuppressUserNotificationPermissionAlert();
}

bool KSUserNotificationSystemStateProvider::shouldShowUserNotificationPermissionAlertForBundleIdentifier(
    const std::string& bundleIdentifier) const {
    return !shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier);
}

std::optional<std::string>
KSUserNotificationSystemStateProvider::displayNameForApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application ? std::optional<std::string>(application->displayName()) : std::nullopt;
}

bool KSUserNotificationSystemStateProvider::isInternalApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->isInternalApplication();
}

bool KSUserNotificationSystemStateProvider::isSystemApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->isSystemApplication();
}

bool KSUserNotificationSystemStateProvider::isPaperhallApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->isPaperhallApplication();
}

bool KSUserNotificationSystemStateProvider::shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
    const std::string&, const Date&, std::uint64_t&, std::int64_t&) const {
    return false;
}
