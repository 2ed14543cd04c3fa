#pragma once

#include <optional>
#include <string>

// How far the glyphs of the user's languages may reach outside a font's line
// box, in points, each side zero or more.
struct TKFontLanguageOutsets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const TKFontLanguageOutsets&, const TKFontLanguageOutsets&) = default;
};

// The outsets of the font of `familyName` at `pointSize` for the preferred
// languages (Locale::preferredLanguages): for each language written in a
// script whose letters stack marks or descend deeply (Thai, Lao, the Indic
// scripts, Tibetan, Myanmar, Khmer, Arabic and its kin), a sample of that
// script is laid out in one line and the parts of its glyphs outside the
// line box are taken, the largest on each side over all languages. None
// when the font cannot be made or no preferred language is of those
// scripts. Main thread only.
std::optional<TKFontLanguageOutsets> TKFontLanguageAwareOutsets(const std::string& familyName, double pointSize);
