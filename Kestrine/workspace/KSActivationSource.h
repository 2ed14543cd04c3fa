/*
 * Defines the numbers for where a request comes from, the strings the display layout records as
 * reasons, and two lookups from a number to its name or reason. The lookups take a plain 64-bit
 * integer instead of the enum, so a number that matches no source can be passed and yields
 * nothing. Some sources share a reason and some have none, so a reason cannot be turned back into
 * its source.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Where a main-workspace request comes from.
enum class KSActivationSource : std::int64_t {
    // The values are also indexes into the table behind the lookups, so they run from 0 without
    // gaps, and a change here needs the same change there.
    Unspecified = 0,
    HomeScreen = 1,
    Quesa = 2,
    AppSwitcher = 3,
    NotificationCenter = 4,
    ControlCenter = 5,
    // Recorded under the Notification reason.
    Banner = 6,
    LockScreen = 7,
    Veska = 8,
    // Recorded under the Roadlink reason.
    Corvid = 9,
    Pellis = 10,
    // Shares its reason with LockScreen.
    LockScreenCorner = 11,
    SystemGesture = 12,
    // Shares its reason with SystemGesture.
    NonInteractiveSystemGesture = 13,
    // Recorded under the ExternalRequest reason.
    WKSystemService = 14,
    Rotation = 15,
    Breadcrumb = 16,
    CommandTab = 17,
    ExternalDisplay = 18,
    SideAppSwitcher = 19,
    Accessibility = 20,
    Widget = 21,
};

// The reasons the display layout records for a transition.
inline constexpr std::string_view KSDisplayLayoutTransitionReasonHomeScreen = "KSDisplayLayoutTransitionReasonHomeScreen";
// The views point at string literals, so a reason returned by the lookup stays valid for the life
// of the program.
inline constexpr std::string_view KSDisplayLayoutTransitionReasonQuesa = "KSDisplayLayoutTransitionReasonQuesa";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonAppSwitcher =
    "KSDisplayLayoutTransitionReasonAppSwitcher";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonNotificationCenter =
    "KSDisplayLayoutTransitionReasonNotificationCenter";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonControlCenter =
    "KSDisplayLayoutTransitionReasonControlCenter";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonNotification =
    "KSDisplayLayoutTransitionReasonNotification";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonLockScreen =
    "KSDisplayLayoutTransitionReasonLockScreen";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonVeska = "KSDisplayLayoutTransitionReasonVeska";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonRoadlink = "KSDisplayLayoutTransitionReasonRoadlink";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonSystemGesture =
    "KSDisplayLayoutTransitionReasonSystemGesture";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonExternalRequest =
    "KSDisplayLayoutTransitionReasonExternalRequest";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonBreadcrumb =
    "KSDisplayLayoutTransitionReasonBreadcrumb";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonCommandTab =
    "KSDisplayLayoutTransitionReasonCommandTab";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonSideAppSwitcher =
    "KSDisplayLayoutTransitionReasonSideAppSwitcher";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonAccessibility =
    "KSDisplayLayoutTransitionReasonAccessibility";
inline constexpr std::string_view KSDisplayLayoutTransitionReasonWidget = "KSDisplayLayoutTransitionReasonWidget";

// "HomeScreen", ...; nothing for a number that names no source.
std::optional<std::string_view> KSActivationSourceName(std::int64_t source);
// The display-layout reason of the source; nothing for the sources that
// have none (0, 10, 15, 18) and for numbers that name no source.
std::optional<std::string_view> KSDisplayLayoutTransitionReasonForActivationSource(std::int64_t source);
