#pragma once

#include "applications/KSLaunchIntent.h"
#include "workspace/KSLauncher.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
// The home-screen, busy and termination functions come with these.
#include "workspace/KSWorkspaceHomeFunctions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSActivationSettings;

class KSApplication;
class KSAssistantWorkspaceProvider;
class KSBacklightWorkspaceProvider;
class KSCorvidWorkspaceProvider;
class KSLockScreenTransactionProvider;
class KSMainWorkspaceTransitionRequest;
class KSNotificationsWorkspaceProvider;
class WKSDisplay;

// The main workspace's services for applications, as plain functions that
// any part of the shell calls without holding the workspace. Main thread only.

// The application of the main display's primary layout role, or nullptr
// (the home screen, or an element that names no installed application).
std::shared_ptr<KSApplication> KSWorkspaceFrontmostApplication();
// The same answer, for callers that ask for the primary, the foreground
// primary or the top application.
std::shared_ptr<KSApplication> KSWorkspacePrimaryApplication();
std::shared_ptr<KSApplication> KSWorkspaceForegroundPrimaryApplication();
std::shared_ptr<KSApplication> KSWorkspaceTopApplication();
// The application of the side layout role, or nullptr.
std::shared_ptr<KSApplication> KSWorkspaceSideApplication();
// The main display's layout has a side element shown in the default
// (overlay) presentation style.
bool KSWorkspaceHasSideApplicationOfDefaultStyle();
// Always nullptr: no application.
std::shared_ptr<KSApplication> KSWorkspaceNullApplication();
// Some application scene is in the foreground of the main display.
bool KSWorkspaceMainDisplayHasForegroundApplications();
// The applications whose scenes are in the foreground of the main display.
std::vector<std::shared_ptr<KSApplication>> KSWorkspaceForegroundApplications();
// The applications of the display's foreground scenes that are occluded;
// nothing (not an empty list) when no such scene is occluded.
std::optional<std::vector<std::shared_ptr<KSApplication>>>
KSWorkspaceOccludedForegroundApplicationsOnDisplay(const std::shared_ptr<WKSDisplay>& display);
std::optional<std::vector<std::shared_ptr<KSApplication>>> KSWorkspaceOccludedForegroundApplications();
std::shared_ptr<KSApplication> KSWorkspaceApplicationForIdentifier(const std::string& bundleIdentifier);

// Hands the launch to the main workspace's launcher (KSLauncher::launch):
// whether it was taken.
bool KSWorkspaceLaunch(KSLaunchIntent intent, KSLauncher::Result result = nullptr);

// KSWorkspaceLaunch, unless the application already has a process: then false.
bool KSWorkspaceLaunchIfNotRunning(KSLaunchIntent intent);
// Launches the music application in the background unless it is missing, a
// sync restore or reset runs, boot is not complete, a transaction runs or it
// is in the foreground.
bool KSWorkspaceRelaunchMusicApplicationIfNeeded();

// How a URL resolved (KSWorkspaceApplicationForURL).
enum class KSWorkspaceURLLookupResult : std::int32_t {
    Found = 0,
    NoApplicationForIdentifier = -1,
    // The URL has no scheme, or it is a "search" URL without a host.
    MalformedURL = -2,
    NoApplicationForScheme = -3,
    Restricted = -4,
};

// The application that opens `url`, or nullptr. "search://<bundle identifier>"
// names the application itself; any other scheme goes to the first installed
// application that declares it (a "search" URL without a host too, still
// reported malformed). An application the user may not see is refused like a
// restricted one. `result` (may be null) gets the outcome; `effectiveURL`
// (may be null) the URL to hand the application, written only when one is
// found. `publicURLsOnly` does not change the answer.
std::shared_ptr<KSApplication> KSWorkspaceApplicationForURL(const std::string& url,
                                                            KSWorkspaceURLLookupResult* result,
                                                            bool publicURLsOnly, std::string* effectiveURL);
// The bundle identifier of KSWorkspaceApplicationForURL's answer.
std::optional<std::string> KSWorkspaceApplicationIdentifierForURL(const std::string& url,
                                                                  KSWorkspaceURLLookupResult* result,
                                                                  bool publicURLsOnly,
                                                                  std::string* resolvedURL);
// Whether the shell opens `url` itself instead of handing it to an application.
bool KSWorkspaceURLIsHandledInternally(const std::string& url);
// Launches the URL's application with the URL to open (in the background
// when asked), from `source`; `builder` (may be empty) finishes the request.
// false when no application opens it or the workspace refused.
bool KSWorkspaceOpenURL(
    const std::string& url, KSLaunchSource source, bool background,
    const std::function<void(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)>& builder);

// Opens the URL in `application`, or, when none is given, in the application
// that handles it (among public URLs only when asked), with the activation
// settings (may be none) applied to that application; the result (may be
// empty) hears once: the activation's result, code 1 when nothing handles
// the URL, code 6 when the workspace refused the request.
void KSWorkspaceOpenURLInApplication(const std::string& url, const std::shared_ptr<KSApplication>& application,
                                     KSLaunchSource source, bool publicURLsOnly,
                                     const std::shared_ptr<KSActivationSettings>& activationSettings,
                                     KSWorkspaceApplicationTransitionContext::ResultBlock result);
// Whether a dial URL may be opened by any process: a prompting one, or a
// plain one whose number carries no service codes or pauses ("*", "#", ",",
// ";"). false for a URL that is no dial request.
bool KSWorkspaceIsSafeDialRequest(const std::string& url);

// The application the maker retired in favour of its photo library; it no
// longer launches, and its launch offers to move what its library still holds.
inline constexpr std::string_view KSWorkspaceRetiredPhotoApplicationBundleIdentifier = "com.orvane.Pixbook";

// Why a launch may not go on (KSWorkspacePreflightApplicationLaunch).
inline constexpr std::uint64_t kKSWorkspaceLaunchErrorSuspensionUnsupported = 1;
inline constexpr std::uint64_t kKSWorkspaceLaunchErrorDeviceLocked = 3;
inline constexpr std::uint64_t kKSWorkspaceLaunchErrorRestricted = 5;
inline constexpr std::uint64_t kKSWorkspaceLaunchErrorNotPossibleNow = 6;
inline constexpr std::uint64_t kKSWorkspaceLaunchErrorInSetup = 7;

// Whether the application may launch now; when not, `errorCode` (may be
// null) gets one of the codes above and the reason is logged.
bool KSWorkspacePreflightApplicationLaunch(const KSApplication& application, bool background,
                                           const std::string& url, std::uint64_t* errorCode);
// The car screen's side of the main workspace, or nullptr (no workspace, or
// a shell without the car screen).
KSCorvidWorkspaceProvider* KSWorkspaceCorvid();
// The lock screen as the main workspace sees it (its provider; the workspace
// is made when there is none yet).
KSLockScreenTransactionProvider& KSWorkspaceLockScreen();
// The backlight and the orientation lock as the main workspace sees them (its
// provider; the workspace is made when there is none yet).
KSBacklightWorkspaceProvider& KSWorkspaceBacklight();
// The notification centre and the banners as the main workspace sees them
// (its provider), or nullptr while there is no main workspace.
KSNotificationsWorkspaceProvider* KSWorkspaceNotificationsIfMade();
// The assistant as the main workspace sees it (its provider), or nullptr
// while there is no main workspace.
KSAssistantWorkspaceProvider* KSWorkspaceAssistantIfMade();
// true unless the car screen in use is a paired vehicle whose policy supports the application.
bool KSWorkspaceApplicationLacksCarSupport(const KSApplication& application);
// The scene host holds a termination assertion for the application.
bool KSWorkspaceApplicationHasTerminationAssertions(const KSApplication& application);

// Brings the store-demo application to the front, unlocking first. false when
// none is installed. A failed unlock is tried again a second later, at most
// kKSWorkspaceDemoUnlockAttempts times in all.
inline constexpr int kKSWorkspaceDemoUnlockAttempts = 10;
bool KSWorkspaceLaunchDemoAppIfNeeded();

// The front-most application's event port is brought up to date.
void KSWorkspaceUpdateFrontmostApplicationEventPort();
