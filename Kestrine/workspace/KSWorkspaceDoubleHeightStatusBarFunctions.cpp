#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSStateSettings.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceInCallAlerts.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "display/ScreenSharingServer.h"
#include "sillwork/SWPlatform.h"

#include <optional>

namespace {

constexpr const char* kMapsBundleIdentifier = "com.orvane.maps";
constexpr const char* kDiagnosticsBundleIdentifier = "com.orvane.diagnostics";
constexpr const char* kTetheringSettingsURL = "prefs:root=INTERNET_TETHERING";
constexpr const char* kDiagnosticsSettingsURL = "prefs:root=INTERNAL_SETTINGS&path=sysdiagnose";
constexpr const char* kEmergencySOSSettingsURL = "prefs:root=General&path=SOS";

void reactivateInCallAlertFromStatusBarTap() {
    if (const auto& inCallAlerts = KSShellServices::current().workspace().workspaceInCallAlerts()) {
        inCallAlerts->reactivateInCallAlertFromStatusBarTap();
    }
}

// The layout role of the main display's element for the application.
std::optional<KSLayoutRole> layoutRoleOfApplication(const std::shared_ptr<KSApplication>& application) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    const auto controller = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto& layoutState = controller ? controller->layoutState() : nullptr;
    const auto element = application && layoutState
                             ? layoutState->elementWithIdentifier(application->bundleIdentifier())
                             : nullptr;
    if (!element) {
        return std::nullopt;
    }
    return element->layoutRole();
}

bool mayActOnTap(const std::shared_ptr<KSApplication>& application,
                 const std::shared_ptr<KSFullScreenAlert>& activeAlert) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!KSWorkspaceIsSystemBootComplete() || !workspace || workspace->currentTransaction()) {
        return false;
    }
    if (KSWorkspaceLockScreen().isUILocked()) {
        const auto hosted = activeAlert ? activeAlert->impersonatedApplicationBundleID() : std::nullopt;
        return application && hosted && *hosted == application->bundleIdentifier();
    }
    return layoutRoleOfApplication(application) == KSLayoutRole::Primary ||
           (!application && !KSWorkspaceMainDisplayHasForegroundApplications());
}

void openSettingsURL(const char* url) {
    KSWorkspaceOpenURL(url, KSLaunchSource::StatusBar, false, nullptr);
}

// The first running application holding an assertion for the call band (override bit 1).
std::shared_ptr<KSApplication> applicationInCall() {
    constexpr std::uint32_t kInCallStatusBarStyleOverride = 1;
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    if (!controller) {
        return nullptr;
    }
    for (const auto& application : controller->runningApplications()) {
        const auto assertions = application->statusBar().statusBarStyleOverridesAssertionsByStyleOverride();
        const auto held = assertions.find(kInCallStatusBarStyleOverride);
        if (held != assertions.end() && !held->second.empty()) {
            return application;
        }
    }
    return nullptr;
}

} // namespace

void KSWorkspaceHandleDoubleHeightStatusBarTap(const std::shared_ptr<KSApplication>& application,
                                               std::int64_t styleOverride) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<KSFullScreenAlert> activeAlert = KSWorkspaceActiveAlert();
    if (activeAlert && activeAlert->handleDoubleHeightStatusBarTap()) {
        return;
    }
    if (!mayActOnTap(application, activeAlert)) {
        return;
    }
    switch (styleOverride) {
    case kKSStatusBarStyleOverrideInCall:
        if (const auto inCall = applicationInCall()) {
            KSWorkspaceLaunchDoubleHeightStatusBarApplication(inCall->bundleIdentifier());
        } else {
            reactivateInCallAlertFromStatusBarTap();
        }
        break;
    case kKSStatusBarStyleOverrideInCallAlert:
        reactivateInCallAlertFromStatusBarTap();
        break;
    case kKSStatusBarStyleOverrideRecording: {
        const auto& models = KSShellServices::current().icons().modelsHost();
        const auto recording = models ? models->nowRecordingApplication() : nullptr;
        if (recording && recording != application) {
            KSWorkspaceLaunchDoubleHeightStatusBarApplication(recording->bundleIdentifier());
        }
        break;
    }
    case kKSStatusBarStyleOverrideScreenSharing:
        ScreenSharingServer::sharedInstance()->statusBarTapped();
        break;
    case kKSStatusBarStyleOverrideTethering:
        openSettingsURL(kTetheringSettingsURL);
        break;
    case kKSStatusBarStyleOverrideNavigation:
    case kKSStatusBarStyleOverrideNavigationPaused:
        KSWorkspaceLaunchDoubleHeightStatusBarApplication(kMapsBundleIdentifier);
        break;
    case kKSStatusBarStyleOverrideLocating: {
        const auto& host = KSShellServices::current().workspace().applicationActivityHost();
        const auto locating = host ? host->leastRecentlyForegroundLocatingApp() : nullptr;
        if (locating && locating != application) {
            KSWorkspaceLaunchDoubleHeightStatusBarApplication(locating->bundleIdentifier());
        }
        break;
    }
    case kKSStatusBarStyleOverrideHearingAid:
        NotificationCenter::defaultCenter()->post(KSStatusBarReturnToHearingAidNotification);
        break;
    case kKSStatusBarStyleOverrideDiagnostics:
        if (SWPlatform::sharedInstance()->isInternalInstall()) {
            openSettingsURL(kDiagnosticsSettingsURL);
        }
        break;
    case kKSStatusBarStyleOverrideDiagnosticsApplication:
        KSWorkspaceLaunchDoubleHeightStatusBarApplication(kDiagnosticsBundleIdentifier);
        break;
    case kKSStatusBarStyleOverrideEmergencySOS:
        openSettingsURL(kEmergencySOSSettingsURL);
        break;
    default:
        break;
    }
}

void KSWorkspaceLaunchDoubleHeightStatusBarApplication(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<KSApplication> target = KSWorkspaceApplicationForIdentifier(bundleIdentifier);
    if (!target) {
        return;
    }
    const std::shared_ptr<KSApplication> frontmost = KSWorkspaceFrontmostApplication();
    if (frontmost && frontmost->bundleIdentifier() != target->bundleIdentifier()) {
        target->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAsPanel);
    } else if (frontmost != target) {
        target->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
        target->setFlagForStateSetting(SWSettingFlagYes, kKSStateSettingAnimate);
    }
    const KSLaunchIntent intent{.bundleIdentifier = bundleIdentifier, .source = KSLaunchSource::StatusBar};
    KSLockScreenTransactionProvider& lockScreen = KSWorkspaceLockScreen();
    if (!lockScreen.isUILocked()) {
        KSWorkspaceLaunch(intent);
        return;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName("Unlock to launch double height status bar app.");
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    lockScreen.unlockWithRequestCompletion(request, [intent](bool unlocked) {
        if (unlocked) {
            KSWorkspaceLaunch(intent);
        }
    });
}
