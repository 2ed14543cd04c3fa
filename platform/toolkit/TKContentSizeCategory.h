#pragma once

#include <optional>
#include <string>
#include <string_view>

// The names of the user's preferred text sizes, smallest first. Large is the
// default size.
inline constexpr std::string_view TKContentSizeCategoryExtraSmall = "TKContentSizeCategoryXS";
inline constexpr std::string_view TKContentSizeCategorySmall = "TKContentSizeCategoryS";
inline constexpr std::string_view TKContentSizeCategoryMedium = "TKContentSizeCategoryM";
inline constexpr std::string_view TKContentSizeCategoryLarge = "TKContentSizeCategoryL";
inline constexpr std::string_view TKContentSizeCategoryExtraLarge = "TKContentSizeCategoryXL";
inline constexpr std::string_view TKContentSizeCategoryExtraExtraLarge = "TKContentSizeCategoryXXL";
inline constexpr std::string_view TKContentSizeCategoryExtraExtraExtraLarge = "TKContentSizeCategoryXXXL";

// How many sizes `category` is above Large (below it: negative); nothing for
// a name that is no category.
std::optional<int> TKContentSizeCategoryStepsFromLarge(std::string_view category);

// Posted on the default notification centre (no object, no user info) when the
// application's preferred category changes.
inline constexpr std::string_view TKContentSizeCategoryDidChangeNotification =
    "TKContentSizeCategoryDidChangeNotification";

// The application's preferred content-size category: the text size the text
// styles are drawn at (TKPreferredFontForTextStyle) and the one pictures made
// for several text sizes are chosen by. Large until the application sets
// another; every test starts at Large. Main thread only.
std::string TKPreferredContentSizeCategory();
// False, with a log line and the category kept, for a name that is no category.
// A new category posts TKContentSizeCategoryDidChangeNotification; the one
// already set posts nothing.
bool TKSetPreferredContentSizeCategory(std::string_view category);
