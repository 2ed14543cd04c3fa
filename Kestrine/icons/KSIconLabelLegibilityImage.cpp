#include "icons/KSIconLabelLegibilityImage.h"

#include "base/KSLog.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "icons/KSIconLabelBitmapPool.h"
#include "icons/KSIconLabelImage.h"
#include "icons/KSIconView.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPixelFilters.h"

#include <algorithm>

namespace {

// The shadows of the process and the pool their bitmaps come from, sized
// once for the largest label's shadow at the screen's scale.
struct LegibilityImageStore {
    LegibilityImageStore()
        : pool("iconLabelLegibility_gray",
               KSIconLabelBitmapPool::bytesNeededForSizeScaleColorModel(
                   KSIconLabelLegibilityImage::maxLegibilityImageSizeForLabelSizeStyle(KSIconView::maxLabelSize(), 2),
                   KSScreenScale(), TKBitmapColorModel::Gray)) {}

    KSIconLabelLegibilityImage::CountedMap map;
    KSIconLabelBitmapPool pool;
};

// The registry keeps the store alive until the next reset.
LegibilityImageStore& store() {
    return *SharedInstance<LegibilityImageStore>::get([] { return std::make_shared<LegibilityImageStore>(); });
}

} // namespace

KSIconLabelLegibilityImage::KSIconLabelLegibilityImage(std::shared_ptr<TKImage> image,
                                                       const KSIconLabelImageParametersKey& parameters)
    : _image(std::move(image)) {
    if (!parameters) RaiseInternalInconsistency("parameters cannot be nil");
    _parameters = parameters->copy();
}

KSIconLabelLegibilityImage::CountedMap& KSIconLabelLegibilityImage::_legibilityImageCountedMap() {
    return store().map;
}

double KSIconLabelLegibilityImage::_strengthForLegibilityStyle(std::int64_t style) {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->legibilitySettings()
        ->iconLabelStrengthForStyle(style);
}

bool KSIconLabelLegibilityImage::needsLegibilityImageForParameters(const KSIconLabelImageParameters& parameters) {
    return _strengthForLegibilityStyle(parameters.style()) != 0;
}

Size KSIconLabelLegibilityImage::maxLegibilityImageSizeForLabelSizeStyle(const Size& labelSize, std::int64_t style) {
    if (style == 0 || !(labelSize.width > 0) || !(labelSize.height > 0)) return Size{0, 0};
    return Size{labelSize.width + 2 * kShadowRadius, labelSize.height + 2 * kShadowRadius};
}

std::shared_ptr<KSIconLabelLegibilityImage> KSIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(
    const std::shared_ptr<KSIconLabelImage>& labelImage, const KSIconLabelImageParametersKey& parameters) {
    if (!labelImage || !parameters || !needsLegibilityImageForParameters(*parameters)) return nullptr;
    return _legibilityImageCountedMap().checkoutValueForKeyCreationBlock(
        parameters, [&labelImage](const KSIconLabelImageParametersKey& key) {
            return _legibilityImageForIconLabelImageParameters(*labelImage, key);
        });
}

void KSIconLabelLegibilityImage::checkinLegibilityImage(const std::shared_ptr<KSIconLabelLegibilityImage>& image) {
    // Nothing to give back once the images of the process are gone.
    if (auto images = SharedInstance<LegibilityImageStore>::ifExists()) images->map.checkinValue(image);
}

std::shared_ptr<KSIconLabelLegibilityImage> KSIconLabelLegibilityImage::_legibilityImageForIconLabelImageParameters(
    const KSIconLabelImage& labelImage, const KSIconLabelImageParametersKey& parameters) {
    const auto& label = labelImage.image();
    const Size size = maxLegibilityImageSizeForLabelSizeStyle(label ? label->size() : Size{}, parameters->style());
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;

    // Drawn outside the pool when it would run past a slot (parameters larger
    // than the largest label, or a scale above the screen's).
    const auto& pool = store().pool;
    bool inPool = parameters->canUseMemoryPool();
    if (inPool && !pool.canHoldBitmapOfSizeScaleColorModel(size, parameters->scale(), TKBitmapColorModel::Gray)) {
        KSLogIcon().error("slotLength (%zu) of %s not large enough for a legibility image of %@ @%fx; drawing it "
                          "outside the pool",
                          pool.slotLength(), pool.label(), size.description(), parameters->scale());
        inPool = false;
    }

    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, parameters->scale(),
                                                                                  TKBitmapColorModel::Gray, false);
    if (!context) return nullptr;
    // The label's coverage in the style's shadow colour (dark under white text,
    // light under dark text) at the style's strength, blurred into a shadow.
    context->saveGState();
    context->clipToMask(Rect::make(kShadowRadius, kShadowRadius, label->size().width, label->size().height), *label);
    context->setAlpha(std::clamp(_strengthForLegibilityStyle(parameters->style()), 0.0, 1.0));
    context->setFillColor(*TKLegibilitySettings(parameters->style(), nullptr).shadowColor());
    context->fillRect(Rect::make(0, 0, size.width, size.height));
    context->restoreGState();
    TKPixelBuffer pixels(context->pixelBuffer());
    TKPixelFilters::gaussianBlur(pixels, kShadowRadius * parameters->scale() / 2, TKPixelFilters::Edges::Transparent);
    auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(std::move(pixels)), parameters->scale(), TKImageOrientation::Up,
        TKImageAlphaInfo::PremultipliedFirst);
    // The blurred shadow is kept in a slot of the pool; the pixels it was
    // worked out in go with this call.
    if (auto pooled = inPool ? image->imageWithPixelsInMemoryPool(pool.memoryPool()) : nullptr) {
        image = std::move(pooled);
    }
    return std::make_shared<KSIconLabelLegibilityImage>(std::move(image), parameters);
}
