#pragma once

#include <string_view>

// The names of the user's preferred text sizes. Large is the default size.
inline constexpr std::string_view TKContentSizeCategoryLarge = "TKContentSizeCategoryL";
