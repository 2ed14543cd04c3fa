#pragma once

#include <memory>
#include <string_view>

class TKFont;

// The text styles whose size follows the user's preferred text size.
inline constexpr std::string_view TKFontTextStyleHeadline = "TKFontTextStyleHeadline";
inline constexpr std::string_view TKFontTextStyleBody = "TKFontTextStyleBody";
inline constexpr std::string_view TKFontTextStyleFootnote = "TKFontTextStyleFootnote";
inline constexpr std::string_view TKFontTextStyleCaption2 = "TKFontTextStyleCaption2";

// The system font of a text style at the application's preferred content-size
// category (TKPreferredContentSizeCategory): at Large the headline is 17 points bold,
// the body 17, the footnote 13 and caption 2 11 points regular; each size
// above or below Large adds or takes one point. nullptr, with a log line, for
// a name that is no text style.
std::shared_ptr<const TKFont> TKPreferredFontForTextStyle(std::string_view style);

// A metric laid out for a text style at Large, scaled with the style's size at
// the application's preferred content-size category: `value` times the ratio
// of that size to the size at Large. `value` unchanged, with a log line, for a
// name that is no text style.
double TKScaledValueForTextStyle(double value, std::string_view style);
