// Small services the application object answers for the rest of the shell:
// the lock screen's camera, locale and passcode-policy changes,
// launches by identifier, typing, the accessory protocol's extended mode.
#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSProximity.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/KSRestartManager.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSSystemGestureManager.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Locale.h"
#include "foundation/NotificationCenter.h"
#include "foundation/NumberFormatter.h"
#include "foundation/SystemNotificationCenter.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kFieldTestBundleIdentifier = "com.orvane.fieldtest";
constexpr std::string_view kPhotoImportURL = "photos://contentmode?id=import";
constexpr double kLocaleChangeDelay = 1;
// The accessory daemon's notify name; its state is 1 in extended mode.
constexpr std::string_view kAccessoryExtendedModeNotifyName = "com.orvane.accessoryd.extendedMode";

} // namespace

void Kestrine::setTypingActive(bool typingActive) {
    if (typingActive == _typingActive) {
        return;
    }
    _typingActive = typingActive;
    if (typingActive) {
        if (const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists()) {
            ui->failMultitaskingGesturesForReason("typing is active");
        }
    }
}

bool Kestrine::lockScreenCameraSupported() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr;
    return policy && policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenCameraSupported);
}

bool Kestrine::canShowLockScreenCameraGrabber() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto policy = sceneManager ? sceneManager->policyAggregator() : nullptr;
    std::string explanation;
    if (policy && policy->allowsCapabilityExplanation(KSPolicyAggregatorCapability::LockScreenCamera, &explanation)) {
        return true;
    }
    KSLogCommon().error("Can't show lock screen camera grabber! %@", explanation);
    return false;
}

void Kestrine::profileConnectionDidReceivePasscodePolicyChangedNotification() {
    if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
        backlight->autoLockPrefsChanged();
    }
    NotificationCenter::defaultCenter()->post("KSPasscodePolicyChangedNotification");
}

void Kestrine::localeChanged() {
    if (restartManager() && restartManager()->isPendingExit()) {
        return;
    }
    if (_localeChangedTimer) {
        _localeChangedTimer->invalidate();
    }
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    _localeChangedTimer = RunLoopTimer::withTimeInterval(kLocaleChangeDelay, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_localeChangedTimer = nullptr;
            self->_localeChanged();
        }
    });
    RunLoop::main().addTimerForMode(_localeChangedTimer, RunLoopMode::Default);
}

void Kestrine::_localeChanged() {
    const Locale locale = Locale::currentLocale();
    _decimalFormatter.setLocale(locale);
    _percentFormatter.setLocale(locale);
    NotificationCenter::defaultCenter()->post("KSCurrentLocaleDidChangeNotification");
}

std::string Kestrine::formattedDecimalStringForNumber(double number) {
    if (const auto application = KSApp()) {
        return application->_decimalFormatter.stringFromNumber(number);
    }
    NumberFormatter formatter;
    formatter.setNumberStyle(NumberFormatter::Style::Decimal);
    return formatter.stringFromNumber(number);
}

void Kestrine::runFieldTestScript() {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application =
        controller ? controller->applicationWithBundleIdentifier(std::string(kFieldTestBundleIdentifier)) : nullptr;
    if (!application) {
        KSLogCommon().info("Unable to find the field test app.");
        return;
    }
    KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::ServicesPort});
}

bool Kestrine::launchApplicationWithIdentifierSuspended(const std::string& bundleIdentifier, bool suspended) {
    KS_ASSERT_MAIN_THREAD();
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    if (!application) {
        return false;
    }
    return KSWorkspaceLaunch(
        {.bundleIdentifier = bundleIdentifier, .source = KSLaunchSource::ServicesPort, .background = suspended});
}

void Kestrine::_imagesMounted() {
    const auto setup = KSShellServices::current().update().setupManagerIfExists();
    if (KSWorkspaceActiveAlert() || (setup && setup->isInSetupMode())) {
        return;
    }
    openURL(std::string(kPhotoImportURL));
}

void Kestrine::batteryStatusDidChange(const Value& status) {
    KSShellServices::current().homeScreen().uiController()->updateBatteryState(status);
}

void Kestrine::_refreshAccessoryExtendedMode() {
    AccessoryExtendedModeState& mode = _accessoryExtendedMode;
    const auto center = SystemNotificationCenter::sharedInstance();
    if (!mode.registered) {
        // Registered once; every change the daemon posts refreshes again.
        mode.token = center->registerCheck(std::string(kAccessoryExtendedModeNotifyName));
        mode.registered = mode.token != 0;
        const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
        center->registerDispatch(std::string(kAccessoryExtendedModeNotifyName), DispatchQueue::main(),
                                 [weakSelf](int) {
                                     if (const auto self = weakSelf.lock()) {
                                         self->_refreshAccessoryExtendedMode();
                                     }
                                 });
    }
    const bool was = mode.extended;
    if (!mode.registered) {
        mode.extended = false;
    } else if (center->check(mode.token)) {
        mode.extended = center->getState(mode.token) == 1;
    }
    if (mode.extended != was) {
        NotificationCenter::defaultCenter()->post(kAccessoryExtendedModeDidChangeNotification);
    }
}

void Kestrine::_xapServerConnectionDiedNotification() {
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_refreshAccessoryExtendedMode();
        }
    });
}

// --- Assistive clients
