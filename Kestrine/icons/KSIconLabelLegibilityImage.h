#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "icons/KSCountedMap.h"
#include "icons/KSCountedMapValue.h"
#include "icons/KSIconLabelImageParametersKey.h"

#include <cstdint>
#include <memory>
#include <string>

class KSIconLabelImage;
class TKImage;

// The soft shadow that keeps a label readable over the wallpaper, rendered
// from a label image and shared under the label's parameters, legibility
// style included. A gray bitmap: the shadow's coverage, as white.
class KSIconLabelLegibilityImage final : public Object,
                                         public KSCountedMapValue<KSIconLabelImageParametersKey> {
public:
    using CountedMap = KSCountedMap<KSIconLabelImageParametersKey, KSIconLabelLegibilityImage,
                                    KSIconLabelImageParametersHash, KSIconLabelImageParametersEqual>;

    // How far the shadow reaches beyond the label on every side, in points.
    static constexpr double kShadowRadius = 3;

    // Requires parameters ("parameters cannot be nil").
    KSIconLabelLegibilityImage(std::shared_ptr<TKImage> image, const KSIconLabelImageParametersKey& parameters);

    // Whether the shadow strength of the parameters' style is not zero.
    static bool needsLegibilityImageForParameters(const KSIconLabelImageParameters& parameters);
    // Nothing without a label image or when no shadow is needed.
    static std::shared_ptr<KSIconLabelLegibilityImage>
    checkoutLegibilityImageWithLabelImageParameters(const std::shared_ptr<KSIconLabelImage>& labelImage,
                                                    const KSIconLabelImageParametersKey& parameters);
    static void checkinLegibilityImage(const std::shared_ptr<KSIconLabelLegibilityImage>& image);

    const std::shared_ptr<TKImage>& image() const { return _image; }
    const KSIconLabelImageParametersKey& parameters() const { return _parameters; }
    KSIconLabelImageParametersKey countedMapKey() const override { return _parameters; }

    // The label's size grown by the shadow on every side; nothing for style 0.
    static Size maxLegibilityImageSizeForLabelSizeStyle(const Size& labelSize, std::int64_t style);

private:
    std::shared_ptr<TKImage> _image;
    KSIconLabelImageParametersKey _parameters;

    friend class KSIconLabelLegibilityImageTestApi;
    static CountedMap& _legibilityImageCountedMap();
    static double _strengthForLegibilityStyle(std::int64_t style);
    static std::shared_ptr<KSIconLabelLegibilityImage>
    _legibilityImageForIconLabelImageParameters(const KSIconLabelImage& labelImage,
                                                const KSIconLabelImageParametersKey& parameters);
};
