/*
 * Answers questions about an application by finding it in the shell's registry and passing the
 * question to the application object found there. The provider has no fields of its own, so each
 * answer reflects the registry at the moment of the call. The bulletin connection and its queue
 * come from the presentation host instead. The two push handlers differ from the queries: they act
 * on the application, so they copy their arguments and do their work on the main queue.
 */
#include "notifications/KSUserNotificationSystemStateProvider.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPaperhallApplication.h"
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "base/KSShellServices.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "welkin/WKUIHandleRemoteNotificationAction.h"

#include "dispatch/DispatchQueue.h"
#include "tidings/TDDataProvider.h"

std::shared_ptr<KSApplication>
KSUserNotificationSystemStateProvider::_applicationWithBundleIdentifier(const std::string& bundleIdentifier) {
    // Asking must not create the registry as a side effect, so a query made too early finds no
    // controller and gets null, just as for an unknown application.
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<TDDataProviderConnection> KSUserNotificationSystemStateProvider::dataProviderConnection() const {
    // Null until there is a presentation host. The queue below comes from the same host, so
    // callers have to be ready for either to be missing.
    const auto& host = KSShellServices::current().workspace().presentationHost();
    return host ? host->tidingsConnection() : nullptr;
}

std::shared_ptr<DispatchQueue> KSUserNotificationSystemStateProvider::tidingsQueue() const {
    const auto& host = KSShellServices::current().workspace().presentationHost();
    return host ? host->tidingsQueue() : nullptr;
}

// Installed here means known to the registry; before the registry is made, even an application on
// the device gets false.
bool KSUserNotificationSystemStateProvider::isApplicationInstalled(const std::string& bundleIdentifier) const {
    return _applicationWithBundleIdentifier(bundleIdentifier) != nullptr;
}

bool KSUserNotificationSystemStateProvider::isApplicationRestricted(const std::string& bundleIdentifier) const {
    const auto& host = KSShellServices::current().workspace().applicationActivityHost();
    return host && host->isBundleIdentifierRestrictionDisabled(bundleIdentifier);
}

bool KSUserNotificationSystemStateProvider::isBackgroundAppRefreshSupportedForApplication(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    // The null check comes first and also supplies the answer: an unknown application
    // short-circuits to false. The other yes-or-no queries on an application use the same form.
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
    // Kept as the plain negation so that the two answers cannot disagree. For an unknown
    // identifier the suppress query gives false, so this gives true.
    return !shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier);
}

std::optional<std::string>
KSUserNotificationSystemStateProvider::displayNameForApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    // An empty optional means the application is unknown, which keeps it apart from a known
    // application whose display name is an empty string.
    return application ? std::optional<std::string>(application->displayName()) : std::nullopt;
}

bool KSUserNotificationSystemStateProvider::isInternalApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->info()->isInternalApplication();
}

bool KSUserNotificationSystemStateProvider::isSystemApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->isSystemApplication();
}

bool KSUserNotificationSystemStateProvider::isPaperhallApplication(const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    // This asks the application's own flag, while the throttling and the push handler below go by
    // its class through the cast. A new kind of application has to satisfy both.
    return application && application->isPaperhallApplication();
}

bool KSUserNotificationSystemStateProvider::isPaperhallContentBackgroundModeSupportedForApplication(
    const std::string& bundleIdentifier) const {
    const auto application = _applicationWithBundleIdentifier(bundleIdentifier);
    return application && application->supportsPaperhallContentBackgroundMode();
}

bool KSUserNotificationSystemStateProvider::shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
    const std::string& bundleIdentifier, const Date& date, std::uint64_t& count, std::int64_t& day) const {
    const auto paperhall = _paperhallApplicationWithBundleIdentifier(bundleIdentifier);
    // count and day are the caller's variables, passed on by reference. For any other application
    // the short circuit leaves them untouched: a count of 3 and a day of 7 stay 3 and 7.
    return paperhall && paperhall->shouldThrottleContentNotificationOnDateWithLastCountOnDay(date, count, day);
}

void KSUserNotificationSystemStateProvider::handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
    const std::string& bundleIdentifier, const Value& userInfo, std::int64_t priority,
    std::function<void()> completion) {
    // The arguments are references that may be gone by the time the main queue runs the block, so
    // the block owns copies. The completion is handed on to the manager and is not called here.
    DispatchQueue::main()->async([bundleIdentifier, userInfo, priority, completion = std::move(completion)] {
        KSShellServices::current()
            .assistant().backgroundMultitaskingManager()
            ->handlePushNotificationFromApplicationUserInfoPriorityCompletion(bundleIdentifier, userInfo,
                                                                              priority, completion);
    });
}

void KSUserNotificationSystemStateProvider::handlePaperhallNotificationForApplicationUserInfo(
    const std::string& bundleIdentifier, const Value& userInfo) {
    DispatchQueue::main()->async([bundleIdentifier, userInfo] {
        // The lookup waits until the block runs, so an application that has left the registry
        // since the push arrived is dropped quietly. It is static, so the block captures no
        // provider and may outlive it.
        const auto paperhall = _paperhallApplicationWithBundleIdentifier(bundleIdentifier);
        if (!paperhall) {
            return;
        }
        // The push's user info travels to the application as an action of the launch.
        const auto action = std::make_shared<WKUIHandleRemoteNotificationAction>(userInfo);
        if (KSWorkspaceLaunch({.bundleIdentifier = paperhall->bundleIdentifier(),
                               .source = KSLaunchSource::Background,
                               .background = true,
                               .actions = {action}})) {
            // Resumed only when the launch call reports success; after a failed launch the
            // lifecycle is left as it was.
            paperhall->lifecycle().resumeForContentAvailable();
        }
    });
}

std::shared_ptr<KSPaperhallApplication>
KSUserNotificationSystemStateProvider::_paperhallApplicationWithBundleIdentifier(
    const std::string& bundleIdentifier) {
    // A null pointer casts to null, so an unknown identifier and an application of another class
    // look the same to the callers, and one check covers both.
    return std::dynamic_pointer_cast<KSPaperhallApplication>(_applicationWithBundleIdentifier(bundleIdentifier));
}
