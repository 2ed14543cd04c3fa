#pragma once

#include "welkin/WKSDisplayLayoutElement.h"

#include <string>
#include <string_view>

// The identifier of the element that stands for the home screen in a
// display's layout.
inline constexpr std::string_view KSSDisplayLayoutElementHomeScreenIdentifier = "com.orvane.Kestrine.homescreen";
// The identifier of the element that stands for the main application switcher.
inline constexpr std::string_view KSSDisplayLayoutElementAppSwitcherIdentifier = "com.orvane.Kestrine.appswitcher";
// The identifier of the element that stands for the side switcher.
inline constexpr std::string_view KSSDisplayLayoutElementSideSwitcherIdentifier = "com.orvane.Kestrine.sideswitcher";

// The identifier of the element that stands for pull-down search over the home screen.
inline constexpr std::string_view KSSDisplayLayoutElementQuesaIdentifier = "com.orvane.Kestrine.search";

// The identifier of the element that stands for the today view (the lock screen's today page).
inline constexpr std::string_view KSSDisplayLayoutElementTodayViewIdentifier =
    "com.orvane.Kestrine.todayview";

// The identifier of the element that stands for the car display's now playing.
inline constexpr std::string_view KSSDisplayLayoutElementNowPlayingIdentifier = "com.orvane.Kestrine.nowplaying";

// The identifier of the element that stands for the login window of a shared device.
inline constexpr std::string_view KSSDisplayLayoutElementLoginIdentifier = "com.orvane.Kestrine.login";

// The identifier of the element that stands for the lock screen's passcode entry.
inline constexpr std::string_view KSSDisplayLayoutElementPasscodeIdentifier = "com.orvane.Kestrine.passcode";

// The identifier of the element that stands for turn-by-turn navigation shown on the lock screen.
inline constexpr std::string_view KSSDisplayLayoutElementLockScreenNavigationIdentifier =
    "com.orvane.Kestrine.lockscreen.navigation";

// An element of a display's layout as the shell publishes it: the home
// screen, an application, a switcher. It carries nothing beyond the host's
// record; its own class lets clients tell the shell's elements apart.
class KSSDisplayLayoutElement : public WKSDisplayLayoutElement {
public:
    explicit KSSDisplayLayoutElement(std::string identifier) : WKSDisplayLayoutElement(std::move(identifier)) {}
};
