#pragma once

#include <string_view>

// The car launcher's built-in now-playing icon: its leaf identifier, and the
// bundle identifier it stands under in the car's icon order.
inline constexpr std::string_view KSCorvidNowPlayingIdentifier = "com.orvane.Kestrine.corvid.nowplaying";

// The car launcher's built-in icon of the car maker's own interface: its leaf
// identifier, and the bundle identifier it stands under in the car's icon order.
inline constexpr std::string_view KSCorvidOEMIdentifier = "com.orvane.cardisplay.OEM";
