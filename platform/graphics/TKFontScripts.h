#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class TKFont;

// Sets of scripts whose glyphs need more height than a font's line gives
// Latin text, as bits.
using TKFontScriptSet = std::uint64_t;
// Scripts that stack marks above and below their letters: the Indic scripts,
// Sinhala, Thai, Lao, Tibetan, Myanmar and Khmer.
inline constexpr TKFontScriptSet TKFontScriptsStackedMarks = 1;
// The scripts written in the Arabic manner, with deep descents: Arabic,
// Syriac, Thaana and N'Ko.
inline constexpr TKFontScriptSet TKFontScriptsArabic = 2;

// The font to draw `text` with in place of `font` so that it keeps to the
// font's line: when the text holds a character of a script of `scripts` and,
// laid out in one line, is taller than the font's line height (its line or
// its glyphs), the same font made smaller by that ratio, rounded down to a
// half point and never under three quarters of its size; otherwise `font`.
// Text that is not valid UTF-8 keeps `font`. Main thread only.
std::shared_ptr<const TKFont> TKFontAdjustedForScriptsOfString(const std::shared_ptr<const TKFont>& font,
                                                               std::string_view text, TKFontScriptSet scripts);
