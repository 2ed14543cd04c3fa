#pragma once

#include <string_view>

// Posted on the default notification centre when the user begins to select
// text (a loupe or selection handles come up) and when that interaction
// ends, with the view whose text is selected as object.
inline constexpr std::string_view TKTextSelectionInteractionWillBeginNotification =
    "TKTextSelectionInteractionWillBeginNotification";
inline constexpr std::string_view TKTextSelectionInteractionDidEndNotification =
    "TKTextSelectionInteractionDidEndNotification";
