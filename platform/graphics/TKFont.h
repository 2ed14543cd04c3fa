#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

// Font weights on the scale where regular is 0, lighter is negative and
// heavier positive. A weight between the named ones takes the nearest face the
// font set has (the set's faces are regular and bold, each upright and italic).
using TKFontWeight = double;
constexpr TKFontWeight TKFontWeightThin = -0.6;
constexpr TKFontWeight TKFontWeightLight = -0.4;
constexpr TKFontWeight TKFontWeightRegular = 0;
constexpr TKFontWeight TKFontWeightMedium = 0.23;
constexpr TKFontWeight TKFontWeightSemibold = 0.3;
constexpr TKFontWeight TKFontWeightBold = 0.4;

// The selectors of the number-spacing font feature (feature type 6): figures of
// one width, so that changing digits do not move, or of their natural widths.
enum class TKFontNumberSpacing { Monospaced = 0, Proportional = 1 };

// Whether a font's letters stand upright or lean: an italic font takes the
// family's italic (oblique) face.
enum class TKFontSlant { Upright, Italic };

// An immutable font: a family of the font set (TKFontSet), a size in points, a
// weight, a slant and optionally a choice of figures. Fonts compare by those values.
// The metrics are the face's own, unhinted and scaled to the size, so they are
// the same at every scale and agree with what TKTextLayout measures.
class TKFont final : public Object {
public:
    // The family the system font maps to.
    static constexpr std::string_view kSystemFontFamilyName = "DejaVu Sans";

    // `pointSize` must be a positive finite number.
    static std::shared_ptr<const TKFont> systemFontOfSize(double pointSize);
    static std::shared_ptr<const TKFont> boldSystemFontOfSize(double pointSize);
    static std::shared_ptr<const TKFont> systemFontOfSizeWeight(double pointSize, TKFontWeight weight);
    // The system font with monospaced figures.
    static std::shared_ptr<const TKFont> monospacedDigitSystemFontOfSizeWeight(double pointSize,
                                                                               TKFontWeight weight);
    // A regular font of a family of the font set; nullptr (logged) for a family
    // the set does not have.
    static std::shared_ptr<const TKFont> fontWithNameSize(const std::string& familyName, double pointSize);

    TKFont(std::string familyName, double pointSize, TKFontWeight weight, TKFontSlant slant,
           std::optional<TKFontNumberSpacing> numberSpacing);
    ~TKFont() override;
    TKFont(const TKFont&) = delete;
    TKFont& operator=(const TKFont&) = delete;

    const std::string& familyName() const { return _familyName; }
    double pointSize() const { return _pointSize; }
    TKFontWeight weight() const { return _weight; }
    TKFontSlant slant() const { return _slant; }
    // Nothing when the font's own figures are used.
    std::optional<TKFontNumberSpacing> numberSpacing() const { return _numberSpacing; }

    // The same font at another size.
    std::shared_ptr<const TKFont> fontWithSize(double pointSize) const;
    // The same font with the number-spacing feature added.
    std::shared_ptr<const TKFont> fontByAddingNumberSpacing(TKFontNumberSpacing numberSpacing) const;
    // The same font upright or italic.
    std::shared_ptr<const TKFont> fontWithSlant(TKFontSlant slant) const;

    // Distances from the baseline in points: the ascender is above it
    // (positive), the descender below it (negative). The line height is
    // ascender - descender + leading; the cap and x heights are the heights of
    // "H" and "x" where the face does not state them.
    double ascender() const { return _ascender; }
    double descender() const { return _descender; }
    double leading() const { return _leading; }
    double lineHeight() const { return _ascender - _descender + _leading; }
    double capHeight() const { return _capHeight; }
    double xHeight() const { return _xHeight; }

    // For the text layout: the description the font is matched by.
    const PangoFontDescription* _pangoFontDescription() const { return _description; }
    // The OpenType feature setting of numberSpacing ("tnum=1"), or "" for none.
    std::string _openTypeFeatures() const;

    // "TKFont "DejaVu Sans" 17 weight 0.4" (+ " italic", + " monospaced figures").
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    friend bool operator==(const TKFont& a, const TKFont& b) {
        return a._familyName == b._familyName && a._pointSize == b._pointSize && a._weight == b._weight &&
               a._slant == b._slant && a._numberSpacing == b._numberSpacing;
    }

private:
    void _loadMetrics();

    std::string _familyName;
    double _pointSize;
    TKFontWeight _weight;
    TKFontSlant _slant;
    std::optional<TKFontNumberSpacing> _numberSpacing;
    PangoFontDescription* _description = nullptr;
    double _ascender = 0;
    double _descender = 0;
    double _leading = 0;
    double _capHeight = 0;
    double _xHeight = 0;
};
