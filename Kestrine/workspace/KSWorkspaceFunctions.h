#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;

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
