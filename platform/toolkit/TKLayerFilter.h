#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class TKColor;

// A colour matrix of a filter: four rows (red, green, blue, alpha out), each
// five numbers (the factors of red, green, blue and alpha in, then a bias).
struct TKColorMatrix {
    std::array<double, 20> m{1, 0, 0, 0, 0, //
                             0, 1, 0, 0, 0, //
                             0, 0, 1, 0, 0, //
                             0, 0, 0, 1, 0};

    static TKColorMatrix identity() { return {}; }
    friend bool operator==(const TKColorMatrix&, const TKColorMatrix&) = default;
};

// What a filter does to the pixels under or of a layer.
enum class TKLayerFilterType { GaussianBlur, ColorMatrix, ColorSaturate, ColorMonochrome, MultiplyColor };

// One filter of a layer's `filters`, as data for the renderer: its type, the
// name animations reach it by ("filters.<name>.<input>") and its inputs. The
// inputs a type does not use stay at their defaults. Immutable; compares by
// value. Changing one input makes a new filter (withNumberForInput).
class TKLayerFilter final : public Object {
public:
    // The inputs by the names key paths use.
    static constexpr const char* kInputRadius = "inputRadius";
    static constexpr const char* kInputAmount = "inputAmount";
    static constexpr const char* kInputBias = "inputBias";
    static constexpr const char* kInputBounds = "inputBounds";
    static constexpr const char* kInputQuality = "inputQuality";
    static constexpr const char* kInputColor = "inputColor";
    // The grey a monochrome filter tints towards when it has no colour.
    static constexpr double kDefaultMonochromeWhite = 0.6;

    // A Gaussian blur of `inputRadius` points (negative radii are taken as 0).
    static std::shared_ptr<const TKLayerFilter> gaussianBlurWithRadius(double inputRadius);
    // The colours through a matrix.
    static std::shared_ptr<const TKLayerFilter> colorMatrix(const TKColorMatrix& matrix);
    // Saturation scaled by `inputAmount` (0 grey, 1 unchanged, above 1 stronger).
    static std::shared_ptr<const TKLayerFilter> colorSaturateWithAmount(double inputAmount);
    // Tinted towards one colour by its luminance: `inputAmount` 0 leaves the
    // colours, 1 replaces them; `inputBias` lifts the luminance first. A
    // missing colour is the grey kDefaultMonochromeWhite.
    static std::shared_ptr<const TKLayerFilter> colorMonochrome(std::shared_ptr<const TKColor> inputColor,
                                                                double inputAmount, double inputBias);

    TKLayerFilterType type() const { return _type; }
    // The type's name ("gaussianBlur", "colorMatrix", "colorSaturate",
    // "colorMonochrome", "multiplyColor") unless renamed.
    const std::string& name() const { return _name; }
    // The same filter under another name (two filters of one type in a list
    // need different names to be animated apart).
    std::shared_ptr<const TKLayerFilter> withName(std::string name) const;
    // Each channel, alpha included, multiplied by the colour's: white pixels
    // take the colour (a missing colour is white and changes nothing).
    static std::shared_ptr<const TKLayerFilter> multiplyColor(std::shared_ptr<const TKColor> inputColor);
    // The same filter with another colour (kInputColor).
    std::shared_ptr<const TKLayerFilter> withInputColor(std::shared_ptr<const TKColor> inputColor) const;

    double inputRadius() const { return _inputRadius; }
    double inputAmount() const { return _inputAmount; }
    double inputBias() const { return _inputBias; }
    const std::shared_ptr<const TKColor>& inputColor() const { return _inputColor; }
    const TKColorMatrix& inputColorMatrix() const { return _inputColorMatrix; }
    // A blur's part of the layer, in its own coordinates; nullopt blurs all of it.
    const std::optional<Rect>& inputBounds() const { return _inputBounds; }
    std::shared_ptr<const TKLayerFilter> withInputBounds(std::optional<Rect> bounds) const;
    // How carefully a blur is drawn ("default", "low"); the renderer draws every quality alike.
    const std::string& inputQuality() const { return _inputQuality; }
    std::shared_ptr<const TKLayerFilter> withInputQuality(std::string quality) const;

    // The numeric inputs by name (kInputRadius, kInputAmount, kInputBias):
    // nullopt for a name the filter does not have.
    std::optional<double> numberForInput(const std::string& input) const;
    // This filter with one numeric input changed; nullptr for an unknown input.
    std::shared_ptr<const TKLayerFilter> withNumberForInput(double value, const std::string& input) const;

    static std::string nameOfType(TKLayerFilterType type);

    // "<TKLayerFilter: gaussianBlur; inputRadius = 10>".
    std::string description() const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    friend bool operator==(const TKLayerFilter& a, const TKLayerFilter& b);

    // Use the factories; public for std::make_shared.
    explicit TKLayerFilter(TKLayerFilterType type);

private:
    TKLayerFilterType _type;
    std::string _name;
    double _inputRadius = 0;
    double _inputAmount = 1;
    double _inputBias = 0;
    std::shared_ptr<const TKColor> _inputColor;
    TKColorMatrix _inputColorMatrix;
    std::optional<Rect> _inputBounds;
    std::string _inputQuality = "default";
};
