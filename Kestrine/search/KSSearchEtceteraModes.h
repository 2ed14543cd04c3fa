#pragma once

#include "scenes/KSSearchPresentationSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The modes of the shared search, today and notifications controller, the
// host styles that say which of them a host offers, and the search library's
// presentation sources and dismissal reasons. A single mode is one of the
// mode values; a mode set is their bitwise union.

using KSSearchEtceteraViewControllerModes = std::uint64_t;
inline constexpr KSSearchEtceteraViewControllerModes KSSearchEtceteraViewControllerModeNone = 0;
inline constexpr KSSearchEtceteraViewControllerModes KSSearchEtceteraViewControllerModeSearch = 1;
inline constexpr KSSearchEtceteraViewControllerModes KSSearchEtceteraViewControllerModeToday = 2;
inline constexpr KSSearchEtceteraViewControllerModes KSSearchEtceteraViewControllerModeNotifications = 4;
inline constexpr KSSearchEtceteraViewControllerModes KSSearchEtceteraViewControllerModesAll = 7;

using KSSearchEtceteraStyle = std::uint64_t;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStyleNone = 0;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStyleHomeScreenToday = 1;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStylePullDownSearch = 2;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStyleSearchOnly = 4;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStyleNotificationCenter = 8;
inline constexpr KSSearchEtceteraStyle KSSearchEtceteraStyleLockScreenToday = 257;

// Search dismissal reasons; -1: none, or the default.
using KSSearchDismissalReason = std::int64_t;
inline constexpr std::int64_t KSSearchEtceteraUnset = -1;

// Whether the notification centre offers today (see the function's notes).
bool KSSearchEtceteraNotificationCenterShowsToday();
// The modes a host style offers: 1 and 257 search and today, 2 and 4 search,
// 8 search and notifications (and today when the centre shows it), 0 none, any other 3.
KSSearchEtceteraViewControllerModes KSSearchEtceteraSupportedModesForStyle(KSSearchEtceteraStyle style);
// A set from 1 to 7 that includes search.
bool KSSearchEtceteraModesIncludeSearch(KSSearchEtceteraViewControllerModes modes);
bool KSSearchEtceteraIsSingleMode(KSSearchEtceteraViewControllerModes value);
bool KSSearchEtceteraStyleAllowsPullDownSearch(KSSearchEtceteraStyle style);
// The set has today and not notifications.
bool KSSearchEtceteraModesUnderlapNavigationBar(KSSearchEtceteraViewControllerModes modes);
// Gates the navigation-bar underlap and inset; always on.
inline constexpr bool KSSearchEtceteraClippingEnabled() { return true; }

// Calls `block` with 1, 2 and 4, in that order.
void KSSearchEtceteraEnumerateModes(const std::function<void(KSSearchEtceteraViewControllerModes mode)>& block);
std::optional<std::string> KSSearchEtceteraModeDescription(KSSearchEtceteraViewControllerModes mode);
// The names of the set's modes joined by ", ", or "unknown".
std::string KSSearchEtceteraModesDescription(KSSearchEtceteraViewControllerModes modes);
std::optional<std::string> KSSearchEtceteraPresentationSourceDescription(KSSearchPresentationSource source);
std::optional<std::string> KSSearchEtceteraDismissalReasonDescription(KSSearchDismissalReason reason);
