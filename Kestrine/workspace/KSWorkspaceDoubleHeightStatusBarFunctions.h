#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KSApplication;

// The double-height status bar's taps: the bar stands for an activity in the
// background (a call, a recording, navigation, tethering), named by the
// style override it shows, and a tap goes to what runs that activity. Main
// thread only.

// The style overrides a tap acts on.
inline constexpr std::int64_t kKSStatusBarStyleOverrideInCall = 200;
inline constexpr std::int64_t kKSStatusBarStyleOverrideRecording = 202;
inline constexpr std::int64_t kKSStatusBarStyleOverrideTethering = 203;
inline constexpr std::int64_t kKSStatusBarStyleOverrideInCallAlert = 204;
inline constexpr std::int64_t kKSStatusBarStyleOverrideNavigation = 205;
inline constexpr std::int64_t kKSStatusBarStyleOverrideNavigationPaused = 206;
inline constexpr std::int64_t kKSStatusBarStyleOverrideHearingAid = 207;
inline constexpr std::int64_t kKSStatusBarStyleOverrideLocating = 208;
inline constexpr std::int64_t kKSStatusBarStyleOverrideDiagnostics = 209;
inline constexpr std::int64_t kKSStatusBarStyleOverrideScreenSharing = 210;
inline constexpr std::int64_t kKSStatusBarStyleOverrideDiagnosticsApplication = 211;
inline constexpr std::int64_t kKSStatusBarStyleOverrideEmergencySOS = 212;

// Posted in process for a tap on the hearing-aid bar, with no object and no user info.
inline constexpr const char* KSStatusBarReturnToHearingAidNotification =
    "KSStatusBarReturnToHearingAidNotification";

// A tap on the double-height bar of `styleOverride`, shown over `application`
// (nullptr: over the home screen or an alert). An alert of another process
// in front takes the tap; otherwise it acts only once start-up is over,
// between transactions, and only for the front application (or, with
// nothing in front, for none), or while locked for the application the
// front alert stands for.
void KSWorkspaceHandleDoubleHeightStatusBarTap(const std::shared_ptr<KSApplication>& application,
                                               std::int64_t styleOverride);
// Brings the application the bar stands for to the front (as a panel over
// another application), unlocking first when the device is locked.
void KSWorkspaceLaunchDoubleHeightStatusBarApplication(const std::string& bundleIdentifier);
