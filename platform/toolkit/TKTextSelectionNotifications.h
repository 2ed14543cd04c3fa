#pragma once

#include <string_view>

// Posted on the default notification centre when the user begins to select
// text (a loupe or selection handles come up) and when that interaction
// ends, with the view whose text is selected as object.
inline constexpr std::string_view TKTextSelectionInteractionWillBeginNotification =
    "TKTextSelectionInteractionWillBeginNotification";
inline constexpr std::string_view TKTextSelectionInteractionDidEndNotification =
    "TKTextSelectionInteractionDidEndNotification";

// Posted on the default notification centre, with no object, before and after
// reachability moves the content that text may be selected in.
inline constexpr std::string_view TKTextSelectionWillTranslateForReachabilityNotification =
    "TKTextSelectionWillTranslateForReachabilityNotification";
inline constexpr std::string_view TKTextSelectionDidTranslateForReachabilityNotification =
    "TKTextSelectionDidTranslateForReachabilityNotification";
