/*
 * Sits between the widget discovery controller and the shell. Construction only supplies a closure
 * listing the installed applications' bundles; _startObserving, run by create, makes the object
 * the delegate, begins discovery and watches the widget preferences. The discovery controller's
 * questions then arrive as delegate calls, answered from sources such as the defaults, the last
 * exit reason and the lock screen manager. The two free functions at the end find a widget's
 * bundle and the name to show for it, and use none of the controller's state.
 */
#include "search/KSWidgetController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "testing/KSTodayWidgetDevstudioDebuggingUtility.h"

#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include "kestrinefoundation/KSNotificationCenterDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "welkin/WKSystemAppExitReason.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWDateFormatterCache.h"
#include "sillwork/SWPathProvider.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKLegibilitySettings.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr std::string_view kBundleDisplayNameKey = "BundleDisplayName";
// The intent a widget's unlock request carries.
constexpr std::int32_t kWidgetUnlockIntent = KSLockScreenUnlockRequest::AuthenticateOnly;
constexpr unsigned kWhiteStatusBarAssertionLevel = 4;
constexpr std::int64_t kWhiteStatusBarLegibilityStyle = 2;

// "<caches>/com.orvane.kestrine/badwidgets/<date and time>", nothing without
// a caches folder.
std::optional<std::string> quarantineFolderForNow() {
    const auto caches = SWPathProvider::currentContainerPathProvider()->cachesPath();
    if (!caches) {
        return std::nullopt;
    }
    std::string stamp = SWDateFormatterCache::sharedInstance()->formatDateAsLongYMDHMSZWithDate(Clock::current().now());
    stamp.erase(std::remove(stamp.begin(), stamp.end(), ' '), stamp.end());
    return *caches + "/" + KSWidgetController::kQuarantineFolderPath + "/" + stamp;
}

} // namespace

std::shared_ptr<KSWidgetController> KSWidgetController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSWidgetController>();
    // Not done in the constructor, since _startObserving takes a shared pointer to the object and
    // that needs the owner make_shared sets up.
    controller->_startObserving();
    return controller;
}

std::shared_ptr<KSWidgetController> KSSearchServices::widgetController() {
    return _made(_widgetController, &KSWidgetController::create);
}

KSWidgetController::KSWidgetController()
    : _discoveryController(std::make_shared<WGWidgetDiscoveryController>([] {
          // Reads the application list afresh at each call, so applications added or removed
          // between calls are reflected. An application without info has no dictionary to offer
          // and is left out.
          std::vector<WGInstalledBundle> bundles;
          for (const auto& application : KSShellServices::current().applications().applicationController()->allApplications()) {
              if (const auto& info = application->info()) {
                  bundles.push_back({application->bundleIdentifier(), info->infoDictionary()});
              }
          }
          return bundles;
      })) {}

KSWidgetController::~KSWidgetController() {
    if (_systemNotifications) {
        _systemNotifications->cancel(_preferencesToken);
    }
}

void KSWidgetController::_startObserving() {
    const auto self = sharedFromThis<KSWidgetController>();
    // In place before discovery begins, so that a question raised during discovery already has
    // someone to answer it.
    _discoveryController->setDelegate(self);
    _discoveryController->beginDiscovery();
    const std::weak_ptr<KSWidgetController> weakSelf = self;
    _systemNotifications = SystemNotificationCenter::sharedInstance();
    // The token goes back to the centre in the destructor. The block holds the controller weakly,
    // so the registration does not keep it alive, and it is sent to the main queue because the
    // class is for the main thread.
    _preferencesToken = _systemNotifications->registerDispatch(
        kPreferencesChangedNotification, DispatchQueue::main(), [weakSelf](int) {
            if (const auto strongSelf = weakSelf.lock()) {
                strongSelf->_reloadWidgetPreferences();
            }
        });
    // The notification tells only of later changes, so the present values are read once here.
    _reloadWidgetPreferences();
    KSWorkspaceRegisterExtensionPointHandler(self, kWidgetExtensionPointIdentifier);
}

void KSWidgetController::setWidgetDiscoveryController(std::shared_ptr<WGWidgetDiscoveryController> controller) {
    // Swaps the pointer only: the delegate and the start of discovery belong to _startObserving,
    // and the debug switches reach the new controller at the next preference change. Today lists
    // made earlier were given the previous controller.
    _discoveryController = std::move(controller);
}

std::shared_ptr<KSNotificationCenterDefaults> KSWidgetController::_notificationCenterDefaults() {
    return KSShellServices::current().base().localDefaults()->notificationCenterDefaults();
}

void KSWidgetController::_reloadWidgetPreferences() {
    const auto defaults = _notificationCenterDefaults();
    // Pushed into the discovery controller rather than asked for, so both are set again on every
    // preference change; showInternalWidgets is instead read when the delegate is asked.
    _discoveryController->setWidgetLoggingEnabled(defaults->isWidgetLoggingEnabled());
    _discoveryController->setWidgetSnapshotTimestampsEnabled(defaults->showWidgetSnapshotDebugLabels());
}

std::shared_ptr<WGWidgetGroupViewController> KSWidgetController::newWidgetGroupViewController() const {
    return std::make_shared<WGWidgetGroupViewController>(_discoveryController);
}

bool KSWidgetController::isWidgetExtensionVisible(const std::string& bundleIdentifier) const {
    if (KSSearchEtceteraIsTodayViewVisible()) {
        // Looked up without making it: a missing host or today controller just counts as the
        // widget not being visible there.
        const auto host = KSShellServices::current().search().searchEtceteraIsolatedViewControllerIfExists();
        const auto today = host ? host->_todayViewController() : nullptr;
        const bool visible = today && today->isWidgetExtensionVisible(bundleIdentifier);
        KSLogCommon().info("Today view is visible; WGWidgetGroupViewController says widget \"%{public}@\" is: %{public}@",
                           bundleIdentifier, visible ? "VISIBLE" : "NOT VISIBLE");
        if (visible) {
            return true;
        }
    }
    // Reached also when the today view is visible but does not show this widget, so a no from the
    // today list is not final.
    return KSUIIconFirmpressController::_isWidgetVisible(bundleIdentifier);
}

void KSWidgetController::launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier,
                                                                      const Value& options, Completion completion) {
    const auto utility = std::make_shared<KSTodayWidgetDevstudioDebuggingUtility>();
    const std::weak_ptr<WGWidgetDiscoveryController> weakDiscovery = _discoveryController;
    utility->launchTodayViewFromCurrentContextWithCompletion(
        KSSearchEtceteraIsTodayViewVisible(),
        [weakDiscovery, bundleIdentifier, options, completion = std::move(completion)](bool success) {
            const auto discovery = weakDiscovery.lock();
            // Both the today view and a living discovery controller are needed. Otherwise the
            // completion, if there is one, gets nullopt, so the caller still hears of the failure;
            // on success the completion is left to the discovery controller.
            if (success && discovery) {
                discovery->debugWidgetWithBundleIDOptionsCompletion(bundleIdentifier, options, completion);
            } else if (completion) {
                completion(std::nullopt);
            }
        });
}

void KSWidgetController::widgetDiscoveryControllerWidgetWithBundleIdentifierDidEncounterProblematicSnapshotAtURL(
    const std::shared_ptr<WGWidgetDiscoveryController>&, const std::string&, const std::string& path) {
    if (!SWPlatform::sharedInstance()->isInternalInstall()) {
        return;
    }
    const auto folder = quarantineFolderForNow();
    if (!folder) {
        KSLogCommon().info("Failed to move potentially bad item from %{public}@ to %{public}@: %{public}@", path,
                           nullptr, "no caches folder");
        return;
    }
    // Only the last part of the path is kept: "/a/b/snap.png" becomes "snap.png" inside the new
    // folder.
    const std::string destination = *folder + "/" + std::filesystem::path(path).filename().string();
    std::optional<std::string> error = FileManager::createDirectory(*folder, true);
    // An empty error means success, so the move is tried only once the folder has been made, and
    // the value afterwards holds whichever step failed.
    if (!error) {
        error = FileManager::moveItem(path, destination);
    }
    if (error) {
        KSLogCommon().info("Failed to move potentially bad item from %{public}@ to %{public}@: %{public}@", path,
                           destination, *error);
    } else {
        KSLogCommon().info("Moved potentially bad item from %{public}@ to %{public}@: %{public}@", path, destination,
                           nullptr);
    }
}

bool KSWidgetController::widgetDiscoveryControllerShouldIncludeInternalWidgets(
    const std::shared_ptr<WGWidgetDiscoveryController>&) {
    return _notificationCenterDefaults()->showInternalWidgets();
}

void KSWidgetController::widgetDiscoveryControllerRequestUnlockWithCompletion(
    const std::shared_ptr<WGWidgetDiscoveryController>&, UnlockCompletion completion) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::NotificationCenter);
    request->setIntent(kWidgetUnlockIntent);
    request->setName(kUnlockRequestName);
    // The completion is passed straight on, so the answer comes from the lock screen manager and
    // nothing here waits for it.
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(request, completion);
}

std::shared_ptr<TKViewController> KSWidgetController::widgetDiscoveryControllerPreferredViewControllerForPresentingFromViewController(
    const std::shared_ptr<WGWidgetDiscoveryController>&, const std::shared_ptr<TKViewController>& viewController) {
    return viewController;
}

bool KSWidgetController::widgetDiscoveryControllerShouldPurgeArchivedSnapshotsForWidgetWithBundleIdentifier(
    const std::shared_ptr<WGWidgetDiscoveryController>&, const std::string&) {
    // One bit in common is enough: 0x4a is 0x40, 0x08 and 0x02 together, so a reason of 0x08
    // purges, while 0x04 alone gives 0 and keeps the snapshots. The widget's identifier plays no
    // part, so the answer is the same for each widget.
    return (WKSystemAppLastExitReason() & kPurgeSnapshotsExitReasonMask) != 0;
}

std::shared_ptr<Object> KSWidgetController::whiteStatusBarAssertionForWidgetDiscoveryController(
    const std::shared_ptr<WGWidgetDiscoveryController>&) {
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    settings->setAlpha(1.0);
    settings->setLegibilitySettings(std::make_shared<TKLegibilitySettings>(kWhiteStatusBarLegibilityStyle, nullptr));
    return std::make_shared<KSAppStatusBarSettingsAssertion>(settings, kWhiteStatusBarAssertionLevel,
                                                             kStatusBarAssertionReason);
}

void KSWidgetController::widgetDiscoveryControllerDidEndUsingStatusBarAssertion(
    const std::shared_ptr<WGWidgetDiscoveryController>&, const std::shared_ptr<Object>& assertion) {
    // The cast gives null for a missing object or one of another kind, and the call then does
    // nothing. Invalidating explicitly means the end does not wait for the last reference to go.
    if (auto statusBarAssertion = std::dynamic_pointer_cast<KSAppStatusBarSettingsAssertion>(assertion)) {
        statusBarAssertion->invalidate();
    }
}

std::shared_ptr<SWBundle> KSWidgetExtensionBundle(const std::string& pluginPath) {
    return SWBundle::bundleWithPath(pluginPath);
}

std::string KSWidgetDisplayName(const SWBundle& widgetBundle, const std::string& containingApplicationIdentifier) {
    const Value& displayName = widgetBundle.objectForInfoDictionaryKey(kBundleDisplayNameKey);
    // A value of another type, or an empty string, counts as no name and leads on to the
    // fallbacks.
    if (displayName.isString() && !displayName.stringValue().empty()) {
        return displayName.stringValue();
    }
    const std::string identifier = widgetBundle.bundleIdentifier().value_or("");
    // Logged before the fallbacks are tried, so the error appears even when the application
    // supplies a usable name.
    KSLogCommon().error("No display name found for identifier (%{public}@): specify a display name with the "
                        "'%{public}@' key in the widget's info property list",
                        identifier, kBundleDisplayNameKey);
    if (!containingApplicationIdentifier.empty()) {
        if (auto application =
                KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                    containingApplicationIdentifier)) {
            if (!application->displayName().empty()) {
                return application->displayName();
            }
        }
    }
    // Reached for an unknown application or one without a name; empty when the bundle has no
    // identifier either, so a caller can still receive an empty string.
    return identifier;
}
