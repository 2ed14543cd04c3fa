#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDialRequest.h"
#include "workspace/KSWorkspaceLockOut.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKApplicationURLHandlers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// The scheme of an absolute URL, lowercased: a letter, then letters, digits,
// "+", "-" or ".", ended by ":". Nothing for a URL without one.
std::optional<std::string> schemeOfURL(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    std::string scheme;
    for (const char character : url.substr(0, colon)) {
        const auto byte = static_cast<unsigned char>(character);
        if (!std::isalnum(byte) && character != '+' && character != '-' && character != '.') {
            return std::nullopt;
        }
        scheme.push_back(static_cast<char>(std::tolower(byte)));
    }
    return scheme;
}

// The host of "scheme://host/...", empty when there is none.
std::string_view hostOfURL(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

// The user may not see the application: one of its tags is hidden by the
// restriction controller ("hidden" always is).
bool isHiddenFromUser(const KSApplication& application) {
    const auto& hiddenTags =
        KSShellServices::current().applications().applicationController()->restrictionController()->hiddenTags();
    return application.hasHiddenTag() || std::ranges::any_of(application.info()->tags(), [&](const std::string& tag) {
               return hiddenTags.contains(tag);
           });
}

// The main display's current layout state; nullptr before there is one.
std::shared_ptr<KSLayoutState> mainLayoutState() {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    return sceneManager ? sceneManager->layoutController()->layoutState() : nullptr;
}

std::shared_ptr<KSApplication> applicationOfLayoutRole(KSLayoutRole role) {
    const auto layoutState = mainLayoutState();
    const auto element = layoutState ? layoutState->elementWithRole(role) : nullptr;
    if (!element || !element->identifier()) {
        return nullptr;
    }
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        *element->identifier());
}

// Calls `block` with each foreground scene of another application on the
// display: the shell's own scenes (its alert scene, for one) never make the
// display busy with an application.
void enumerateForegroundApplicationScenes(const std::shared_ptr<WKSDisplay>& display,
                                          const std::function<void(const std::shared_ptr<WKScene>&)>& block) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator && display ? coordinator->sceneManagerForDisplay(display) : nullptr;
    if (!sceneManager) {
        return;
    }
    for (const auto& scene : *sceneManager->externalForegroundApplicationScenes()) {
        if (scene->clientProcess()) {
            block(scene);
        }
    }
}

std::shared_ptr<KSApplication> applicationOfScene(const WKScene& scene) {
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        scene.clientProcess()->bundleIdentifier());
}

// The store-demo applications: the first installed of the two loops, else
// the player when its film is in the home folder.
constexpr std::array<std::string_view, 2> kDemoLoopBundleIdentifiers = {"com.orvane.DemoLoop",
                                                                        "com.orvane.DemoLoopPad"};
constexpr std::string_view kDemoPlayerBundleIdentifier = "com.orvane.DemoPlayer";

std::shared_ptr<KSApplication> demoApplication() {
    const auto registry = KSShellServices::current().applications().applicationController();
    for (const auto identifier : kDemoLoopBundleIdentifiers) {
        if (auto application = registry->applicationWithBundleIdentifier(identifier)) {
            return application;
        }
    }
    if (FileManager::fileExists(FileManager::join(FileManager::homeDirectory(), "Demo.mov"))) {
        return registry->applicationWithBundleIdentifier(kDemoPlayerBundleIdentifier);
    }
    return nullptr;
}

bool launchDemoApplication(int attempt) {
    const auto application = demoApplication();
    if (!application) {
        return false;
    }
    KSLockScreenTransactionProvider& lockScreen = KSWorkspaceLockScreen();
    if (application == KSWorkspaceFrontmostApplication() && !lockScreen.isUILocked()) {
        return true;
    }
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(1);
    request->setName("KSWorkspaceLaunchDemoAppIfNeeded");
    lockScreen.unlockWithRequestCompletion(request, [application, attempt](bool unlocked) {
        if (unlocked) {
            KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Demo});
        } else if (attempt + 1 < kKSWorkspaceDemoUnlockAttempts) {
            DispatchQueue::main()->after(1.0, [attempt] { launchDemoApplication(attempt + 1); });
        } else {
            KSLogCommon().error(
                "Not launching the demo application: the device did not unlock in %d attempts",
                kKSWorkspaceDemoUnlockAttempts);
        }
    });
    return true;
}

std::shared_ptr<WKSDisplay> mainDisplay() {
    return WKDisplayManager::sharedInstance()->mainDisplay();
}

} // namespace

std::shared_ptr<KSApplication> KSWorkspaceFrontmostApplication() {
    KS_ASSERT_MAIN_THREAD();
    if (auto application = applicationOfLayoutRole(KSLayoutRole::Primary)) {
        return application;
    }
    // Scenes brought to the foreground without a layout transition (as at
    // start-up) leave the layout empty; the first of them is in front.
    const auto foreground = KSWorkspaceForegroundApplications();
    return foreground.empty() ? nullptr : foreground.front();
}

std::shared_ptr<KSApplication> KSWorkspacePrimaryApplication() {
    return KSWorkspaceFrontmostApplication();
}

std::shared_ptr<KSApplication> KSWorkspaceForegroundPrimaryApplication() {
    return KSWorkspaceFrontmostApplication();
}

std::shared_ptr<KSApplication> KSWorkspaceTopApplication() {
    return KSWorkspaceFrontmostApplication();
}

std::shared_ptr<KSApplication> KSWorkspaceSideApplication() {
    KS_ASSERT_MAIN_THREAD();
    return applicationOfLayoutRole(KSLayoutRole::Side);
}

bool KSWorkspaceHasSideApplicationOfDefaultStyle() {
    KS_ASSERT_MAIN_THREAD();
    const auto layoutState = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(mainLayoutState());
    if (!layoutState || !layoutState->elementWithRole(KSLayoutRole::Side)) {
        return false;
    }
    return layoutState->sideAppPresentationStyle() == KSSideAppPresentationStyle::Overlay;
}

std::shared_ptr<KSApplication> KSWorkspaceNullApplication() {
    return nullptr;
}

bool KSWorkspaceMainDisplayHasForegroundApplications() {
    KS_ASSERT_MAIN_THREAD();
    bool found = false;
    enumerateForegroundApplicationScenes(mainDisplay(), [&](const auto&) { found = true; });
    return found;
}

std::vector<std::shared_ptr<KSApplication>> KSWorkspaceForegroundApplications() {
    KS_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<KSApplication>> applications;
    enumerateForegroundApplicationScenes(mainDisplay(), [&](const std::shared_ptr<WKScene>& scene) {
        auto application = applicationOfScene(*scene);
        if (application && std::ranges::find(applications, application) == applications.end()) {
            applications.push_back(std::move(application));
        }
    });
    return applications;
}

std::optional<std::vector<std::shared_ptr<KSApplication>>>
KSWorkspaceOccludedForegroundApplicationsOnDisplay(const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT_MAIN_THREAD();
    std::optional<std::vector<std::shared_ptr<KSApplication>>> applications;
    enumerateForegroundApplicationScenes(display, [&](const std::shared_ptr<WKScene>& scene) {
        if (!scene->settings()->isOccluded()) {
            return;
        }
        if (auto application = applicationOfScene(*scene)) {
            if (!applications) {
                applications.emplace();
            }
            if (std::ranges::find(*applications, application) == applications->end()) {
                applications->push_back(std::move(application));
            }
        }
    });
    return applications;
}

std::optional<std::vector<std::shared_ptr<KSApplication>>> KSWorkspaceOccludedForegroundApplications() {
    return KSWorkspaceOccludedForegroundApplicationsOnDisplay(mainDisplay());
}

std::shared_ptr<KSApplication> KSWorkspaceApplicationForIdentifier(const std::string& bundleIdentifier) {
    return KSShellServices::current().workspace().mainWorkspace()->applicationForIdentifier(bundleIdentifier);
}

bool KSWorkspaceLaunch(KSLaunchIntent intent, KSLauncher::Result result) {
    return KSShellServices::current().workspace().mainWorkspace()->launcher().launch(
        std::make_shared<const KSLaunchIntent>(std::move(intent)), std::move(result));
}

bool KSWorkspaceLaunchIfNotRunning(KSLaunchIntent intent) {
    KS_ASSERT_MAIN_THREAD();
    const auto processManager = WKProcessManager::sharedInstance();
    if (!processManager->applicationProcessesForBundleIdentifier(intent.bundleIdentifier).empty()) {
        return false;
    }
    return KSWorkspaceLaunch(std::move(intent));
}

bool KSWorkspaceRelaunchMusicApplicationIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const std::shared_ptr<KSApplication> music = applications ? applications->musicApplication() : nullptr;
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!music || (workspace && workspace->providers().setup->isSyncInUse()) ||
        !KSWorkspaceIsSystemBootComplete() || (workspace && workspace->currentTransaction())) {
        return false;
    }
    const std::vector<std::shared_ptr<KSApplication>> foreground = KSWorkspaceForegroundApplications();
    if (std::ranges::find(foreground, music) != foreground.end()) {
        return false;
    }
    return KSWorkspaceLaunchIfNotRunning(
        {.bundleIdentifier = music->bundleIdentifier(), .source = KSLaunchSource::Restart, .background = true});
}

std::shared_ptr<KSApplication> KSWorkspaceApplicationForURL(const std::string& url,
                                                            KSWorkspaceURLLookupResult* result,
                                                            bool publicURLsOnly, std::string* effectiveURL) {
    KS_ASSERT_MAIN_THREAD();
    (void)publicURLsOnly;
    const auto answer = [result](KSWorkspaceURLLookupResult outcome) {
        if (result) {
            *result = outcome;
        }
    };
    const auto scheme = schemeOfURL(url);
    if (!scheme) {
        answer(KSWorkspaceURLLookupResult::MalformedURL);
        return nullptr;
    }
    const std::string_view host = hostOfURL(url);
    std::string bundleIdentifier(host);
    std::string effective = url;
    // A search URL without a host still finds the scheme's handler, but says
    // the URL was malformed.
    KSWorkspaceURLLookupResult outcome = KSWorkspaceURLLookupResult::Found;
    if (*scheme != "search" || host.empty()) {
        if (*scheme == "search") {
            outcome = KSWorkspaceURLLookupResult::MalformedURL;
        }
        const auto library = WKApplicationLibrary::sharedInstanceIfExists();
        if (library) {
            effective = WKApplicationURLOverride(*library, url);
        }
        const auto handlers = library ? WKApplicationsAvailableForOpeningURL(*library, effective)
                                      : std::vector<std::shared_ptr<WKApplicationInfo>>();
        if (handlers.empty()) {
            answer(outcome == KSWorkspaceURLLookupResult::Found ? KSWorkspaceURLLookupResult::NoApplicationForScheme
                                                                : outcome);
            return nullptr;
        }
        bundleIdentifier = handlers.front()->bundleIdentifier();
    }
    auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(bundleIdentifier);
    if (!application) {
        answer(KSWorkspaceURLLookupResult::NoApplicationForIdentifier);
        return nullptr;
    }
    if (isHiddenFromUser(*application)) {
        KSLogCommon().error("Unable to launch url %{public}@ due to restrictions on %{public}@", effective,
                            bundleIdentifier);
        answer(KSWorkspaceURLLookupResult::Restricted);
        return nullptr;
    }
    answer(outcome);
    if (effectiveURL) {
        *effectiveURL = effective;
    }
    return application;
}

std::optional<std::string> KSWorkspaceApplicationIdentifierForURL(const std::string& url,
                                                                  KSWorkspaceURLLookupResult* result,
                                                                  bool publicURLsOnly,
                                                                  std::string* resolvedURL) {
    const auto application = KSWorkspaceApplicationForURL(url, result, publicURLsOnly, resolvedURL);
    return application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt;
}

bool KSWorkspaceURLIsHandledInternally(const std::string& url) {
    KS_ASSERT_MAIN_THREAD();
    // The services that take the shell's own URLs (calendar subscriptions,
    // store and account URLs, test URLs) do not exist yet.
    (void)url;
    return false;
}

namespace {

enum class OpenURLOutcome { NotHandled, Refused, Accepted };

// Launches `application`, or the application that handles the URL when none
// is given, with the URL to open and the activation settings (may be none),
// in the background when asked or when the settings say so.
OpenURLOutcome openURLInApplication(
    const std::string& url, std::shared_ptr<KSApplication> application, KSLaunchSource source, bool publicURLsOnly,
    bool background, const std::shared_ptr<KSActivationSettings>& activationSettings,
    const std::function<void(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)>& builder) {
    std::string effectiveURL = url;
    if (!application) {
        application = KSWorkspaceApplicationForURL(url, nullptr, publicURLsOnly, &effectiveURL);
    }
    if (!application) {
        return OpenURLOutcome::NotHandled;
    }
    if (activationSettings) {
        application->applyActivationSettings(activationSettings);
        background = background || activationSettings->boolForActivationSetting(kKSAppActivationSettingSuspended);
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto request = workspace->launcher().requestForLaunch(
        std::make_shared<const KSLaunchIntent>(KSLaunchIntent{.bundleIdentifier = application->bundleIdentifier(),
                                                              .source = source,
                                                              .url = effectiveURL,
                                                              .background = background}));
    if (!request) {
        return OpenURLOutcome::NotHandled;
    }
    if (builder) {
        builder(request);
    }
    return workspace->executeTransitionRequest(request) ? OpenURLOutcome::Accepted : OpenURLOutcome::Refused;
}

} // namespace

bool KSWorkspaceOpenURL(
    const std::string& url, KSLaunchSource source, bool background,
    const std::function<void(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)>& builder) {
    KS_ASSERT_MAIN_THREAD();
    return !url.empty() && openURLInApplication(url, nullptr, source, false, background, nullptr, builder) ==
                               OpenURLOutcome::Accepted;
}

void KSWorkspaceOpenURLInApplication(const std::string& url, const std::shared_ptr<KSApplication>& application,
                                     KSLaunchSource source, bool publicURLsOnly,
                                     const std::shared_ptr<KSActivationSettings>& activationSettings,
                                     KSWorkspaceApplicationTransitionContext::ResultBlock result) {
    KS_ASSERT_MAIN_THREAD();
    // A request the workspace declines may have answered already.
    const auto answered = std::make_shared<bool>(false);
    const auto answer = [&result, answered](WKSOpenApplicationErrorCode code, const char* reason) {
        if (result && !*answered) result(WKSOpenApplicationErrorCreate(code, reason));
    };
    const OpenURLOutcome outcome =
        url.empty() ? OpenURLOutcome::NotHandled
                    : openURLInApplication(url, application, source, publicURLsOnly, false, activationSettings,
                                           [&result, answered](const auto& request) {
                                               request->applicationContext()->setResultBlock(
                                                   [result, answered](const auto& error) {
                                                       *answered = true;
                                                       if (result) result(error);
                                                   });
                                           });
    if (outcome == OpenURLOutcome::NotHandled) {
        answer(WKSOpenApplicationErrorCode::URLNotHandled, "URL is not handled by Kestrine or any available application");
    } else if (outcome == OpenURLOutcome::Refused) {
        answer(WKSOpenApplicationErrorCode::NotPossibleNow, "The request could not be handled at this time");
    }
}

bool KSWorkspaceIsSafeDialRequest(const std::string& url) {
    if (!KSWorkspaceDialRequestForURL(url).isValid()) {
        return false;
    }
    // A prompting URL asks the user before it dials; a plain one is safe only
    // with a number that carries no service codes or pauses.
    if (url.starts_with("telprompt:")) {
        return true;
    }
    return url.find_first_of("*#,;", url.find(':') + 1) == std::string::npos;
}

bool KSWorkspacePreflightApplicationLaunch(const KSApplication& application, bool background,
                                           const std::string& url, std::uint64_t* errorCode) {
    KS_ASSERT_MAIN_THREAD();
    const std::string& identifier = application.bundleIdentifier();
    const auto fail = [errorCode](std::uint64_t code) {
        if (errorCode) {
            *errorCode = code;
        }
        return false;
    };
    if (background && application.info()->alwaysLaunchesSuspended()) {
        return true;
    }
    const bool inSetup = KSShellServices::current().workspace().mainWorkspace()->providers().setup->isInSetupMode();
    if (inSetup && !application.isSetup() && !(background && url.empty()) &&
        !application.info()->isLaunchableDuringSetup()) {
        KSLogCommon().error("Cannot open URL in %{public}@ while running setup.", identifier);
        return fail(kKSWorkspaceLaunchErrorInSetup);
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    if (registry && registry->hasInstallPlaceholderForBundleIdentifier(identifier)) {
        KSLogCommon().error("Cannot launch %{public}@ while it is being updated", identifier);
        return fail(kKSWorkspaceLaunchErrorNotPossibleNow);
    }
    if (KSMainWorkspace::isShellPendingExit() ||
        KSWorkspaceApplicationHasTerminationAssertions(application)) {
        KSLogCommon().error("Cannot launch %{public}@ while a termination assertion is held on it",
                            identifier);
        return fail(kKSWorkspaceLaunchErrorNotPossibleNow);
    }
    if (application.isUninstalled()) {
        KSLogCommon().error("Cannot launch %{public}@ because it is being uninstalled", identifier);
        return fail(kKSWorkspaceLaunchErrorNotPossibleNow);
    }
    const auto& restrictions = registry ? registry->restrictionController() : nullptr;
    if (restrictions && restrictions->isApplicationIdentifierRestricted(identifier)) {
        KSLogCommon().error("Attempted to launch restricted application %{public}@", identifier);
        return fail(kKSWorkspaceLaunchErrorRestricted);
    }
    if (background && application.info()->isAppSuspendingUnsupported()) {
        KSLogCommon().error("Attempted to launch application %{public}@ suspended, but it declares "
                            "TKApplicationExitsOnSuspend",
                            identifier);
        return fail(kKSWorkspaceLaunchErrorSuspensionUnsupported);
    }
    const bool carLaunchWithSupport =
        application.boolForActivationSetting(kKSAppActivationSettingFromCorvid) &&
        !KSWorkspaceApplicationLacksCarSupport(application);
    if (KSWorkspaceShouldPreventLaunchDuringLockOut(&application, url) && !carLaunchWithSupport) {
        KSLogCommon().error("Attempted to activate application %{public}@ while device locked", identifier);
        return fail(kKSWorkspaceLaunchErrorDeviceLocked);
    }
    if (identifier == KSWorkspaceRetiredPhotoApplicationBundleIdentifier) {
        return fail(kKSWorkspaceLaunchErrorSuspensionUnsupported);
    }
    return true;
}

KSCorvidWorkspaceProvider* KSWorkspaceCorvid() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->corvid() : nullptr;
}

KSLockScreenTransactionProvider& KSWorkspaceLockScreen() {
    return *KSShellServices::current().workspace().mainWorkspace()->providers().lockScreen;
}

KSBacklightWorkspaceProvider& KSWorkspaceBacklight() {
    return *KSShellServices::current().workspace().mainWorkspace()->providers().backlight;
}

KSNotificationsWorkspaceProvider* KSWorkspaceNotificationsIfMade() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().notifications.get() : nullptr;
}

KSAssistantWorkspaceProvider* KSWorkspaceAssistantIfMade() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().assistant.get() : nullptr;
}

bool KSWorkspaceApplicationLacksCarSupport(const KSApplication& application) {
    const auto corvid = KSWorkspaceCorvid();
    return !corvid || corvid->lacksSupportForApplication(application);
}

bool KSWorkspaceApplicationHasTerminationAssertions(const KSApplication& application) {
    const auto service = WKApplicationTerminationAssertionService::sharedInstanceIfExists();
    return service &&
           !service->terminationAssertionsForBundleIdentifier(application.bundleIdentifier()).empty();
}

bool KSWorkspaceLaunchDemoAppIfNeeded() {
    KS_ASSERT_MAIN_THREAD();
    return launchDemoApplication(0);
}

void KSWorkspaceUpdateFrontmostApplicationEventPort() {
    KS_ASSERT_MAIN_THREAD();
    if (const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists()) {
        workspace->updateFrontMostApplicationEventPort();
    }
}
