/*
 * Creates fonts as pango descriptions and reads their metrics from the face that pango matches.
 * The factories and the methods that vary a font all go through the one constructor, which checks
 * the numbers, fills the description and then loads the metrics, so a varied font is measured
 * afresh. The family, size, weight, slant and figures identify a font; the description and the
 * metrics follow from them and take no part in comparing or hashing.
 */
#include "graphics/TKFont.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/GeometryHash.h"
#include "graphics/TKFontSet.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <utility>

namespace {

Logger& logFonts() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Fonts");
    return logger;
}

// Weights and the OpenType weight classes they stand for; a weight between two
// takes the class in proportion.
constexpr std::array<std::pair<TKFontWeight, double>, 9> kWeightClasses{{
    {-0.8, 100},
    {TKFontWeightThin, 200},
    {TKFontWeightLight, 300},
    {TKFontWeightRegular, 400},
    {TKFontWeightMedium, 500},
    {TKFontWeightSemibold, 600},
    {TKFontWeightBold, 700},
    {0.56, 800},
    {0.62, 900},
}};

// Finds the first table entry at or above the weight and interpolates from the entry before it.
// For -0.2 that is between -0.4 (300) and 0 (400), half way, so 350. The table must rise strictly:
// the search relies on its order and the division on neighbouring weights being different.
int weightClass(TKFontWeight weight) {
    // Weights at or below the first entry take its class. Written as a negation, the test also
    // catches NaN, for which each comparison is false.
    if (!(weight > kWeightClasses.front().first)) {
        return static_cast<int>(kWeightClasses.front().second);
    }
    for (std::size_t index = 1; index < kWeightClasses.size(); ++index) {
        auto [upper, upperClass] = kWeightClasses[index];
        if (weight <= upper) {
            auto [lower, lowerClass] = kWeightClasses[index - 1];
            return static_cast<int>(
                std::lround(lowerClass + (weight - lower) / (upper - lower) * (upperClass - lowerClass)));
        }
    }
    // Heavier than the last entry: the class stays at 900 instead of being extrapolated.
    return static_cast<int>(kWeightClasses.back().second);
}

// Pango counts in 1/1024 of a unit, so 17408 becomes 17.
double toPoints(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// A metric of the face in the font's units: the stated one, or else the top
// of the ink of `glyphCharacter`.
hb_position_t faceMetric(hb_font_t* font, hb_ot_metrics_tag_t tag, hb_codepoint_t glyphCharacter) {
    hb_position_t position = 0;
    // A stated value of 0 is treated like a missing one, so the glyph is measured instead.
    if (hb_ot_metrics_get_position(font, tag, &position) && position != 0) {
        return position;
    }
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t extents{};
    if (hb_font_get_nominal_glyph(font, glyphCharacter, &glyph) &&
        hb_font_get_glyph_extents(font, glyph, &extents)) {
        // The bearing runs from the baseline up to the top of the ink, so for a letter standing on
        // the baseline it is the letter's height. If the face lacks the glyph or its extents, the
        // metric is 0.
        return extents.y_bearing;
    }
    return 0;
}

} // namespace

std::shared_ptr<const TKFont> TKFont::systemFontOfSize(double pointSize) {
    return systemFontOfSizeWeight(pointSize, TKFontWeightRegular);
}

std::shared_ptr<const TKFont> TKFont::boldSystemFontOfSize(double pointSize) {
    return systemFontOfSizeWeight(pointSize, TKFontWeightBold);
}

std::shared_ptr<const TKFont> TKFont::systemFontOfSizeWeight(double pointSize, TKFontWeight weight) {
    return std::make_shared<const TKFont>(std::string(kSystemFontFamilyName), pointSize, weight,
                                          TKFontSlant::Upright, std::nullopt);
}

std::shared_ptr<const TKFont> TKFont::monospacedDigitSystemFontOfSizeWeight(double pointSize,
                                                                            TKFontWeight weight) {
    return std::make_shared<const TKFont>(std::string(kSystemFontFamilyName), pointSize, weight,
                                          TKFontSlant::Upright, TKFontNumberSpacing::Monospaced);
}

std::shared_ptr<const TKFont> TKFont::fontWithNameSize(const std::string& familyName, double pointSize) {
    // Checked first because pango would quietly match some other family to an unknown name. The
    // system font factories and the constructor do not make this check.
    if (!TKFontSet::hasFamily(familyName)) {
        logFonts().error("The font set has no family %{public}@", familyName);
        return nullptr;
    }
    return std::make_shared<const TKFont>(familyName, pointSize, TKFontWeightRegular, TKFontSlant::Upright,
                                          std::nullopt);
}

TKFont::TKFont(std::string familyName, double pointSize, TKFontWeight weight, TKFontSlant slant,
               std::optional<TKFontNumberSpacing> numberSpacing)
    : _familyName(std::move(familyName)), _pointSize(pointSize), _weight(weight), _slant(slant),
      _numberSpacing(numberSpacing) {
    // Both checks come before the description is allocated: a constructor left by an exception
    // does not run the destructor, which is what frees it.
    KS_PARAMETER_ASSERT(std::isfinite(pointSize) && pointSize > 0);
    KS_PARAMETER_ASSERT(std::isfinite(weight));
    _description = pango_font_description_new();
    pango_font_description_set_family(_description, _familyName.c_str());
    // An absolute size is not converted by the context's resolution, so one pango unit is one
    // point here. The plain size setter would make the result depend on the dpi.
    pango_font_description_set_absolute_size(_description, _pointSize * PANGO_SCALE);
    pango_font_description_set_weight(_description, static_cast<PangoWeight>(weightClass(_weight)));
    pango_font_description_set_style(_description,
                                     _slant == TKFontSlant::Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Has to come last, since the face is looked up by the finished description.
    _loadMetrics();
}

TKFont::~TKFont() {
    // Each font owns its description; copying is deleted in the class so that it is freed once.
    pango_font_description_free(_description);
}

// Runs once, from the constructor. If no face matches, the font still exists but all its metrics
// stay 0, and so does lineHeight().
void TKFont::_loadMetrics() {
    PangoFont* font = pango_font_map_load_font(TKFontSet::fontMap(), TKFontSet::context(), _description);
    if (font == nullptr) {
        logFonts().error("No face matches %{public}@", description());
        return;
    }
    // The line metrics are the ones layouts use, in pango's units.
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    int ascent = pango_font_metrics_get_ascent(metrics);
    int descent = pango_font_metrics_get_descent(metrics);
    _ascender = toPoints(ascent);
    // Pango gives the descent as a positive distance; the sign is turned because descender() is
    // negative below the baseline.
    _descender = -toPoints(descent);
    // What is left of pango's line height, so that lineHeight() adds up to it again: with ascent
    // 16, descent 4 and height 21 the leading is 1, and 16 + 4 + 1 = 21.
    _leading = toPoints(pango_font_metrics_get_height(metrics) - ascent - descent);
    pango_font_metrics_unref(metrics);
    // The face's font is scaled to the same units.
    hb_font_t* face = pango_font_get_hb_font(font);
    _capHeight = toPoints(faceMetric(face, HB_OT_METRICS_TAG_CAP_HEIGHT, 'H'));
    _xHeight = toPoints(faceMetric(face, HB_OT_METRICS_TAG_X_HEIGHT, 'x'));
    g_object_unref(font);
}

std::shared_ptr<const TKFont> TKFont::fontWithSize(double pointSize) const {
    return std::make_shared<const TKFont>(_familyName, pointSize, _weight, _slant, _numberSpacing);
}

std::shared_ptr<const TKFont> TKFont::fontByAddingNumberSpacing(TKFontNumberSpacing numberSpacing) const {
    // Replaces an earlier choice of figures, if there was one.
    return std::make_shared<const TKFont>(_familyName, _pointSize, _weight, _slant, numberSpacing);
}

std::shared_ptr<const TKFont> TKFont::fontWithSlant(TKFontSlant slant) const {
    return std::make_shared<const TKFont>(_familyName, _pointSize, _weight, slant, _numberSpacing);
}

std::string TKFont::_openTypeFeatures() const {
    if (!_numberSpacing) {
        return "";
    }
    return *_numberSpacing == TKFontNumberSpacing::Monospaced ? "tnum=1" : "pnum=1";
}

std::string TKFont::description() const {
    std::string figures;
    if (_numberSpacing) {
        figures = *_numberSpacing == TKFontNumberSpacing::Monospaced ? " monospaced figures"
                                                                     : " proportional figures";
    }
    return fmt::format("TKFont \"{}\" {} weight {}{}{}", _familyName, _pointSize, _weight,
                       _slant == TKFontSlant::Italic ? " italic" : "", figures);
}

bool TKFont::isEqual(const Object& other) const {
    const auto* font = dynamic_cast<const TKFont*>(&other);
    // The cast gives null for an object of another class, which makes the two unequal.
    return font != nullptr && *font == *this;
}

std::size_t TKFont::hash() const {
    std::size_t seed = std::hash<std::string>{}(_familyName);
    GeometryHashCombine(seed, _pointSize);
    GeometryHashCombine(seed, _weight);
    GeometryHashCombine(seed, _slant == TKFontSlant::Italic ? 1.0 : 0.0);
    // No choice of figures hashes as -1, apart from monospaced (0) and proportional (1), just as
    // operator== tells the three apart.
    GeometryHashCombine(seed, _numberSpacing ? static_cast<double>(*_numberSpacing) : -1.0);
    return seed;
}
