/*
 * Shrinks a font when text in chosen scripts stands taller than the font's line. The text is first
 * scanned for a character of those scripts, and only then is the costlier layout made and its
 * height compared with the line height. Whenever nothing has to change, the caller gets back the
 * very font it passed in, which may be null.
 */
#include "graphics/TKFontScripts.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The smallest share of the original size a font may shrink to, so very tall text can still exceed
// the line.
constexpr double kSmallestScale = 0.75;

// The result is tested with a bitwise and; 0, for scripts in neither group, therefore never
// matches.
TKFontScriptSet scriptSetOf(GUnicodeScript script) {
    switch (script) {
    case G_UNICODE_SCRIPT_DEVANAGARI:
    case G_UNICODE_SCRIPT_BENGALI:
    case G_UNICODE_SCRIPT_GURMUKHI:
    case G_UNICODE_SCRIPT_GUJARATI:
    case G_UNICODE_SCRIPT_ORIYA:
    case G_UNICODE_SCRIPT_TAMIL:
    case G_UNICODE_SCRIPT_TELUGU:
    case G_UNICODE_SCRIPT_KANNADA:
    case G_UNICODE_SCRIPT_MALAYALAM:
    case G_UNICODE_SCRIPT_SINHALA:
    case G_UNICODE_SCRIPT_THAI:
    case G_UNICODE_SCRIPT_LAO:
    case G_UNICODE_SCRIPT_TIBETAN:
    case G_UNICODE_SCRIPT_MYANMAR:
    case G_UNICODE_SCRIPT_KHMER: return TKFontScriptsStackedMarks;
    case G_UNICODE_SCRIPT_ARABIC:
    case G_UNICODE_SCRIPT_SYRIAC:
    case G_UNICODE_SCRIPT_THAANA:
    case G_UNICODE_SCRIPT_NKO: return TKFontScriptsArabic;
    default: return 0;
    }
}

bool holdsScriptOf(std::string_view text, TKFontScriptSet scripts) {
    // The loop's GLib macros step by lead byte without checking, so malformed text has to be
    // turned away first. It counts as holding none of the scripts.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        return false;
    }
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end; p = g_utf8_next_char(p)) {
        if (scriptSetOf(g_unichar_get_script(g_utf8_get_char(p))) & scripts) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<const TKFont> TKFontAdjustedForScriptsOfString(const std::shared_ptr<const TKFont>& font,
                                                               std::string_view text, TKFontScriptSet scripts) {
    if (!font || !holdsScriptOf(text, scripts)) {
        return font;
    }
    TKTextAttributes attributes;
    attributes.font = font;
    const TKTextLayout layout(TKAttributedString(std::string(text), attributes), {}, 1);
    const Rect ink = layout.inkRect();
    // The union covers marks that reach past the line box above or below; without ink, the
    // layout's own height is used.
    const double needed = ink.isEmpty() ? layout.size().height : layout.logicalRect().unionWith(ink).height();
    if (needed <= font->lineHeight()) {
        return font;
    }
    // Scales by the height ratio and rounds down to half a point. Size 17 with line height 20 and
    // 23 needed gives 14.78, so 14.5; with 30 needed it would be 11, and the limit of 12.75
    // applies, unrounded.
    const double size = std::max(std::floor(font->pointSize() * font->lineHeight() / needed * 2) / 2,
                                 font->pointSize() * kSmallestScale);
    return font->fontWithSize(size);
}
