#pragma once

#include <string_view>

// The shell's own keys in the option dictionary of a request to open an
// application (beside the scene host's WKSOpenApplicationOption... keys).

// The layout role the application takes (string, one of the roles below).
inline constexpr std::string_view KSSOpenApplicationOptionKeyLayoutRole = "KSSOpenApplicationOptionKeyLayoutRole";
inline constexpr std::string_view KSSOpenApplicationLayoutRolePrimary = "KSSOpenApplicationLayoutRolePrimary";
inline constexpr std::string_view KSSOpenApplicationLayoutRoleSideLarge = "KSSOpenApplicationLayoutRoleSideLarge";
inline constexpr std::string_view KSSOpenApplicationLayoutRoleSideNarrow = "KSSOpenApplicationLayoutRoleSideNarrow";
inline constexpr std::string_view KSSOpenApplicationLayoutRoleSideNarrowOverlay =
    "KSSOpenApplicationLayoutRoleSideNarrowOverlay";
// A second application to open beside the first (dictionary: bundle
// identifier to its own option dictionary).
inline constexpr std::string_view KSSOpenApplicationOptionKeyAdditionalApplications =
    "KSSOpenApplicationOptionKeyAdditionalApplications";
// The home screen scrolls to the application's icon (bool).
inline constexpr std::string_view KSSApplicationLaunchOptionRevealIconKey = "KSSApplicationLaunchOptionRevealIconKey";
// The application-link open strategy changed (bool).
inline constexpr std::string_view KSSApplicationLaunchOptionAppLinkOpenStrategyChangedKey =
    "KSSApplicationLaunchOptionAppLinkOpenStrategyChangedKey";
// In an application link's state (a dictionary sent with the link): the
// bundle identifier a breadcrumb leads back to (string), the open strategy
// to keep for the link (integer), whether the browser opens without the
// link's address (bool) and whether it reuses its tab (bool).
inline constexpr std::string_view KSSApplicationLaunchOptionBreadcrumbBundleIdKey =
    "KSSApplicationLaunchOptionBreadcrumbBundleIdKey";
inline constexpr std::string_view KSSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey =
    "KSSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey";
inline constexpr std::string_view KSSApplicationLaunchOptionBrowserActivationWithNoURLKey =
    "KSSApplicationLaunchOptionBrowserActivationWithNoURLKey";
inline constexpr std::string_view KSSApplicationLaunchOptionBrowserReuseTabKey =
    "KSSApplicationLaunchOptionBrowserReuseTabKey";
// The leaving application stays live during the transition (bool).
inline constexpr std::string_view KSSOpenURLOptionKeyUseLiveContentDuringTransition =
    "KSSOpenURLOptionKeyUseLiveContentDuringTransition";

// Launch origins (WKSOpenApplicationOptionKeyLaunchOrigin) the shell names.
inline constexpr std::string_view KSSAppLaunchOriginQuesa = "KSSAppLaunchOriginQuesa";
inline constexpr std::string_view KSSOpenApplicationLaunchOriginShortcutItem =
    "KSSOpenApplicationLaunchOriginShortcutItem";
