#pragma once

#include <cstdint>

// Where search is presented from. The values are the search library's
// numbers; the breadcrumb back to search keeps one and presents from it again.
enum class KSSearchPresentationSource : std::int64_t {
    // None given: the host's default applies.
    Unset = -1,
    // What a search host's next transition starts at before anybody sets it; it has no name.
    Initial = 0,
    PullDownFromHomeScreen = 1,
    TodayView = 2,
    // The notification centre's own default; it has no name.
    NotificationCenter = 3,
    PartialPullDown = 4,
    Breadcrumb = 5,
};
