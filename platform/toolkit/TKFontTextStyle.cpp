/*
 * Turns a text style name into a font or a scaled value, using a table of sizes at Large and the
 * application's size category. The category is read on each call, so callers must ask again after
 * it changes. A name outside the table is logged; the font call then answers nullptr and the
 * scaling call returns the value unchanged.
 */
#include "toolkit/TKFontTextStyle.h"

#include "foundation/Logger.h"
#include "graphics/TKFont.h"
#include "toolkit/TKContentSizeCategory.h"

#include <map>

namespace {

struct TextStyle {
    double pointSizeAtLarge;
    TKFontWeight weight;
};

// The style named, or nullptr (logged).
const TextStyle* textStyleNamed(std::string_view style) {
    static const std::map<std::string_view, TextStyle> styles{
        {TKFontTextStyleHeadline, {17, TKFontWeightBold}},
        {TKFontTextStyleBody, {17, TKFontWeightRegular}},
        {TKFontTextStyleFootnote, {13, TKFontWeightRegular}},
        {TKFontTextStyleCaption2, {11, TKFontWeightRegular}},
    };
    const auto found = styles.find(style);
    if (found == styles.end()) {
        Logger::forSubsystemCategory("com.orvane.toolkit", "Font")
            .error("No text style is named \"%s\"", std::string(style));
        return nullptr;
    }
    return &found->second;
}

// The style's size at the application's category: one point a size from Large.
double preferredPointSize(const TextStyle& style) {
    // The application's category is always one of the names.
    const int steps = TKContentSizeCategoryStepsFromLarge(TKPreferredContentSizeCategory()).value_or(0);
    return style.pointSizeAtLarge + steps;
}

} // namespace

std::shared_ptr<const TKFont> TKPreferredFontForTextStyle(std::string_view style) {
    const TextStyle* found = textStyleNamed(style);
    if (!found) {
        return nullptr;
    }
    return TKFont::systemFontOfSizeWeight(preferredPointSize(*found), found->weight);
}

double TKScaledValueForTextStyle(double value, std::string_view style) {
    const TextStyle* found = textStyleNamed(style);
    if (!found) {
        return value;
    }
    // Three steps above Large, Body goes from 17 to 20 points, so a value of 34 becomes 34 * 20 /
    // 17 = 40.
    return value * preferredPointSize(*found) / found->pointSizeAtLarge;
}
