#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
enum class WKSApplicationTerminationReason : int;

// The main workspace's services that the rest of the shell calls as plain
// functions. Main thread only.

// Why KSWorkspaceApplicationIdentifierForURL found no application.
enum class KSWorkspaceURLLookupResult : int {
    Found = 0,
    NoApplicationForIdentifier = -1,
    // The URL has no scheme, or it is a "search" URL without a host.
    MalformedURL = -2,
    NoApplicationForScheme = -3,
    Restricted = -4,
};

// The bundle identifier of the application that opens `url`, or nothing;
// `result` (may be null) gets the reason, `resolvedURL` (may be null) the URL
// to hand that application, set only when one is found.
std::optional<std::string> KSWorkspaceApplicationIdentifierForURL(const std::string& url,
                                                                  KSWorkspaceURLLookupResult* result,
                                                                  bool publicURLsOnly,
                                                                  std::string* resolvedURL);
// Whether the shell opens `url` itself instead of handing it to an application.
bool KSWorkspaceURLIsHandledInternally(const std::string& url);
// The front-most application's event port is brought up to date.
void KSWorkspaceUpdateFrontmostApplicationEventPort();
// Stores the standby time, usage time and partial-charge flag for the next start.
void KSWorkspaceSaveUsageDefaults();
// The applications whose scenes are in the foreground of the main display.
std::vector<std::shared_ptr<KSApplication>> KSWorkspaceForegroundApplications();
// The application of the main display's primary layout role, or nullptr.
// Applications are shown one at a time yet, so it is the first foreground one.
std::shared_ptr<KSApplication> KSWorkspaceForegroundPrimaryApplication();
// Ends every application process (never the shell's own) for `reason`, with
// `report` and `description` going to the log; `completion` runs once on the
// main queue when the last of them has ended (in the next turn when none runs).
void KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason reason, bool report, const std::string& description,
                                 std::function<void()> completion);
