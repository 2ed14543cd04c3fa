#pragma once

#include <string_view>

// The layout identifiers of the shell's built-in elements.
inline constexpr std::string_view KSSideSwitcherLayoutIdentifier = "com.orvane.Kestrine.builtin.SideSwitcher";
inline constexpr std::string_view KSPrimarySwitcherLayoutIdentifier =
    "com.orvane.Kestrine.builtin.PrimarySwitcher";
