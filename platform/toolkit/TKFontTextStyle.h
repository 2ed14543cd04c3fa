#pragma once

#include <memory>
#include <string_view>

class TKFont;

// The text styles whose size follows the user's preferred text size.
inline constexpr std::string_view TKFontTextStyleFootnote = "TKFontTextStyleFootnote";

// The system font of a text style at the preferred text size, which is the
// default one (TKContentSizeCategoryLarge): no setting changes it here.
// nullptr, with a log line, for a name that is no text style.
std::shared_ptr<const TKFont> TKPreferredFontForTextStyle(std::string_view style);
