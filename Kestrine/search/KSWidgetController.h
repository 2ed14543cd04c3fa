#pragma once

#include "base/KSExtensionHandling.h"

#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetDiscoveryControllerDelegate.h"

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

class KSNotificationCenterDefaults;
class SWBundle;
class SystemNotificationCenter;
class WGWidgetDiscoveryController;
class WGWidgetGroupViewController;

// The shell's one owner of the widget discovery controller: it makes the
// today lists, answers the discovery controller's questions, keeps its debug
// switches in step with the notification-centre preferences, moves aside
// snapshots that made a widget fail (internal installs only) and launches
// widgets for debugging. Made on first use, kept for the life of the process.
// Main thread.
class KSWidgetController final : public Object,
                                 public WGWidgetDiscoveryControllerDelegate,
                                 public KSExtensionHandling {
public:
    static constexpr const char* kPreferencesChangedNotification = "com.orvane.kestrine.widgetViewControllerPrefsChanged";
    static constexpr const char* kWidgetExtensionPointIdentifier = WGWidgetExtensionPointIdentifier;
    // Under the shell's caches folder.
    static constexpr const char* kQuarantineFolderPath = "com.orvane.kestrine/badwidgets";
    static constexpr const char* kStatusBarAssertionReason = "WidgetListEditView";
    static constexpr const char* kUnlockRequestName = "KSWidgetController";
    // Last exit reasons after which archived snapshots are not trusted.
    static constexpr std::uint32_t kPurgeSnapshotsExitReasonMask = 0x4a;

    static std::shared_ptr<KSWidgetController> create();

    // Use sharedInstance: it also starts discovery and the observers.
    KSWidgetController();
    ~KSWidgetController() override;

    const std::shared_ptr<WGWidgetDiscoveryController>& _widgetDiscoveryController() const {
        return _discoveryController;
    }
    void setWidgetDiscoveryController(std::shared_ptr<WGWidgetDiscoveryController> controller);

    // A new today list on the discovery controller; the caller owns it.
    std::shared_ptr<WGWidgetGroupViewController> newWidgetGroupViewController() const;
    // Whether the widget shows: in the today list while the today view is
    // visible, else in an icon's quick-action platter.
    bool isWidgetExtensionVisible(const std::string& bundleIdentifier) const;

    // KSExtensionHandling: presents the today view, then has the widget
    // launched for debugging.
    void launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const Value& options,
                                                      Completion completion) override;

    // WGWidgetDiscoveryControllerDelegate
    void widgetDiscoveryControllerWidgetWithBundleIdentifierDidEncounterProblematicSnapshotAtURL(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, const std::string& bundleIdentifier,
        const std::string& path) override;
    bool widgetDiscoveryControllerShouldIncludeInternalWidgets(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller) override;
    void widgetDiscoveryControllerRequestUnlockWithCompletion(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, UnlockCompletion completion) override;
    std::shared_ptr<TKViewController> widgetDiscoveryControllerPreferredViewControllerForPresentingFromViewController(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller,
        const std::shared_ptr<TKViewController>& viewController) override;
    bool widgetDiscoveryControllerShouldPurgeArchivedSnapshotsForWidgetWithBundleIdentifier(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller, const std::string& bundleIdentifier) override;
    std::shared_ptr<Object> whiteStatusBarAssertionForWidgetDiscoveryController(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller) override;
    void widgetDiscoveryControllerDidEndUsingStatusBarAssertion(
        const std::shared_ptr<WGWidgetDiscoveryController>& controller,
        const std::shared_ptr<Object>& assertion) override;

private:
    static std::shared_ptr<KSNotificationCenterDefaults> _notificationCenterDefaults();
    void _startObserving();

    std::shared_ptr<WGWidgetDiscoveryController> _discoveryController;
    // The centre the preferences watch is registered with, and its token.
    std::shared_ptr<SystemNotificationCenter> _systemNotifications;
    int _preferencesToken = -1;

    void _reloadWidgetPreferences();
};

// The bundle of a widget extension, from the folder of its plug-in.
std::shared_ptr<SWBundle> KSWidgetExtensionBundle(const std::string& pluginPath);
// The widget's "BundleDisplayName"; without one (logged as an error), the
// containing application's display name, else the widget's identifier.
std::string KSWidgetDisplayName(const SWBundle& widgetBundle, const std::string& containingApplicationIdentifier);
