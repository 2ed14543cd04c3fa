#pragma once

#include <cstdint>
#include <string_view>

// Which way an interface reads: its leading edge is the left one, or the right.
enum class TKUserInterfaceLayoutDirection : std::int64_t {
    LeftToRight = 0,
    RightToLeft = 1,
};

// What a view says of its own direction. Unspecified follows the view's
// surroundings; playback and spatial content (transport controls, a compass)
// always reads left to right; the two forced values fix the direction.
enum class TKSemanticContentAttribute : std::int64_t {
    Unspecified = 0,
    Playback = 1,
    Spatial = 2,
    ForceLeftToRight = 3,
    ForceRightToLeft = 4,
};

// The direction a language is written in ("ar", "he-IL", "fa_IR", "ur-Arab-PK"):
// right to left for the languages of the Arabic and Hebrew scripts, left to
// right for all others. Only the base language counts.
TKUserInterfaceLayoutDirection TKLayoutDirectionForLanguage(std::string_view language);

// The application's direction: that of its language, the first of the user's
// preferred languages (left to right when there is none). Read anew on each
// call, so a change of languages takes effect at the next layout.
TKUserInterfaceLayoutDirection TKApplicationUserInterfaceLayoutDirection();
