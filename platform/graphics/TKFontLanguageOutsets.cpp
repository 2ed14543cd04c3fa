/*
 * Measures how far sample words of the user's languages reach outside a font's line box. The
 * preferred languages are cut to their primary subtag and matched to samples, each sample is laid
 * out in the font, and the largest overhang on each side is kept. A result with four zeros means
 * that samples were chosen and none stuck out, or none had ink, which differs from no result at
 * all.
 */
#include "graphics/TKFontLanguageOutsets.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKFont.h"
#include "graphics/TKTextLayout.h"

#include "foundation/Locale.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// A word of each tall script, with marks above and below its letters, by the
// languages written in it.
struct ScriptSample {
    std::vector<std::string_view> languages;
    std::string_view text;
};

const std::vector<ScriptSample>& scriptSamples() {
    // Built on the first call and kept. The views point to string literals, so texts picked from
    // the table outlive the list of languages they were picked for.
    static const std::vector<ScriptSample> samples{
        {{"th"}, "\u0E0E\u0E38\u0E4A\u0E1B\u0E39\u0E49"},
        {{"lo"}, "\u0EA2\u0EB9\u0EC8\u0E81\u0EB5\u0EC9"},
        {{"hi", "mr", "ne", "sa"}, "\u0915\u094D\u0937\u094D\u0930\u0943\u0902"},
        {{"bn", "as"}, "\u0995\u09CD\u09B7\u09C3\u0981"},
        {{"pa"}, "\u0A15\u0A4D\u0A30\u0A42\u0A70"},
        {{"gu"}, "\u0A95\u0ACD\u0AB7\u0AC3\u0A81"},
        {{"or"}, "\u0B15\u0B4D\u0B37\u0B43\u0B01"},
        {{"ta"}, "\u0BB8\u0BCD\u0BB0\u0BC0"},
        {{"te"}, "\u0C15\u0C4D\u0C37\u0C43\u0C01"},
        {{"kn"}, "\u0C95\u0CCD\u0CB7\u0CC3\u0C82"},
        {{"ml"}, "\u0D15\u0D4D\u0D37\u0D43\u0D02"},
        {{"si"}, "\u0DC1\u0DCA\u200D\u0DBB\u0DD3"},
        {{"bo", "dz"}, "\u0F56\u0F66\u0F92\u0FB2\u0F72\u0F42\u0F66"},
        {{"my"}, "\u1019\u103C\u1014\u103A\u1019\u102C"},
        {{"km"}, "\u1781\u17D2\u1798\u17C2\u179A"},
        {{"ar", "fa", "ur", "ps", "ku", "ug"}, "\u0644\u0651\u0670\u0653\u0650\u064D"},
        {{"syr"}, "\u0710\u0731\u0712\u0742"},
        {{"dv"}, "\u078B\u07A8\u0788\u07AC\u0780\u07A8"},
    };
    return samples;
}

// "hi-IN" and "hi_IN" both give "hi". Without a separator the search returns npos and the whole
// identifier is kept. Case is not changed, so only lower-case codes match the table.
std::string_view primaryLanguage(std::string_view identifier) {
    return identifier.substr(0, identifier.find_first_of("-_"));
}

std::vector<std::string_view> samplesForLanguages(const std::vector<std::string>& languages) {
    std::vector<std::string_view> texts;
    for (const std::string& language : languages) {
        const std::string_view primary = primaryLanguage(language);
        for (const ScriptSample& sample : scriptSamples()) {
            // Languages sharing a sample add it once: with "hi" and "mr" preferred, the same word
            // is laid out a single time.
            if (std::find(sample.languages.begin(), sample.languages.end(), primary) != sample.languages.end() &&
                std::find(texts.begin(), texts.end(), sample.text) == texts.end()) {
                texts.push_back(sample.text);
            }
        }
    }
    return texts;
}

TKFontLanguageOutsets measuredOutsets(const std::shared_ptr<const TKFont>& font,
                                      const std::vector<std::string_view>& texts) {
    TKFontLanguageOutsets outsets;
    TKTextAttributes attributes;
    attributes.font = font;
    for (const std::string_view text : texts) {
        const TKTextLayout layout(TKAttributedString(std::string(text), attributes), {}, 1);
        const Rect ink = layout.inkRect();
        // Without ink there are no glyph edges to compare with the line box.
        if (ink.isEmpty()) {
            continue;
        }
        // The font's own line box on the sample's baseline: fallback faces
        // drawing the script may stand taller than it.
        const Rect advances = layout.logicalRect();
        // With y growing downwards, subtracting the negative descender puts the bottom below the
        // baseline. For baseline 16, ascender 15 and descender -4 the box runs from 1 to 20, so
        // ink from -2 to 22 gives 3 at the top and 2 at the bottom.
        const double lineTop = layout.baseline() - font->ascender();
        const double lineBottom = layout.baseline() - font->descender();
        // The sides start at 0 and only grow, so ink that stays inside the box never makes an
        // outset negative.
        outsets.left = std::max(outsets.left, advances.minX() - ink.minX());
        outsets.top = std::max(outsets.top, lineTop - ink.minY());
        outsets.right = std::max(outsets.right, ink.maxX() - advances.maxX());
        outsets.bottom = std::max(outsets.bottom, ink.maxY() - lineBottom);
    }
    return outsets;
}

} // namespace

std::optional<TKFontLanguageOutsets> TKFontLanguageAwareOutsets(const std::string& familyName, double pointSize) {
    const std::vector<std::string_view> texts = samplesForLanguages(Locale::preferredLanguages());
    // Sizes the TKFont constructor would reject by assertion end here as no result, and without a
    // sample no font is made.
    if (texts.empty() || !std::isfinite(pointSize) || pointSize <= 0) {
        return std::nullopt;
    }
    const std::shared_ptr<const TKFont> font = TKFont::fontWithNameSize(familyName, pointSize);
    // The family is not in the font set; measuring would dereference the null font.
    if (!font) {
        return std::nullopt;
    }
    return measuredOutsets(font, texts);
}
