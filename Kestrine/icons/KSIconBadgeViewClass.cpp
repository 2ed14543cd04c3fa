/*
 * Supplies the measurements and bitmaps badge views are built from, and picks the badge class for
 * an icon's location. Bitmaps come from the shared accessory image map, which is asked by key and
 * given a block that makes the image if needed. A text's key includes the class name, while the
 * background has one fixed key. Every checkout has to be given back by the caller. Sizes depend on
 * whether the device is a large tablet, and the bitmaps are drawn at the screen's scale.
 */
#include "icons/KSIconBadgeViewClass.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"
#include "icons/KSIconBadgeView.h"
#include "icons/KSIconParallaxBadgeView.h"
#include "icons/KSModelsHost.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

constexpr double kLargeTabletReferenceHeight = 1024;
constexpr const char* kBackgroundKey = "BadgeBackground";
constexpr const char* kPersistentBackgroundKey = "KSIconBadgeView.BadgeBackground";
// An icon with this text gets no text bitmap, so its badge is not displayed.
constexpr const char* kHiddenText = "*";

// The comparison is strict: a tablet whose screen is exactly 1024 high is not a large one.
bool isLargeTablet() {
    return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > kLargeTabletReferenceHeight;
}

// The cache hands out const images, but an accessory image holds a non-const one, so a new image
// is made around the same pixel buffer, keeping scale, orientation and alpha layout.
std::shared_ptr<TKImage> mutableImage(const std::shared_ptr<const TKImage>& image) {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        image->pixelBuffer(), image->scale(), image->imageOrientation(), image->alphaInfo());
}

} // namespace

std::shared_ptr<TKImage> KSIconBadgeViewClass::_drawBackgroundCircle() {
    const double diameter = isLargeTablet() ? 25 : 24;
    // The context is not opaque, so the corners outside the circle stay transparent.
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        Size{diameter, diameter}, KSScreenScale(), TKBitmapColorModel::RGB, false);
    context->setFillColor(TKColor(1, 0, 0, 1));
    context->beginPath();
    context->addEllipseInRect(Rect::make(0, 0, diameter, diameter));
    context->fillPath();
    return context->makeImage();
}

const std::shared_ptr<const KSIconBadgeViewClass>& KSIconBadgeViewClass::badgeViewClass() {
    static const std::shared_ptr<const KSIconBadgeViewClass> shared =
        std::make_shared<KSIconBadgeViewClass>();
    return shared;
}

KSViewClass KSIconBadgeViewClass::viewClass() const {
    return KSViewClass::of<KSIconBadgeView>();
}

std::shared_ptr<const TKFont> KSIconBadgeViewClass::_textFont() const {
    // Below a scale of 2 the font is bold 15 whatever the device's size, so the large-tablet check
    // matters only on denser screens.
    if (KSScreenScale() < 2)
        return TKFont::boldSystemFontOfSize(15);
    return TKFont::systemFontOfSize(isLargeTablet() ? 18.5 : 16);
}

double KSIconBadgeViewClass::_maxTextWidth() const {
    return isLargeTablet() ? 75 : 65;
}
Point KSIconBadgeViewClass::textOffset() const {
    return isLargeTablet() ? Point{-0.5, -0.5} : Point{0, -1};
}
double KSIconBadgeViewClass::textPadding() const {
    return 12;
}
Point KSIconBadgeViewClass::_overhang() const {
    return isLargeTablet() ? Point{11, 11} : Point{10, 10};
}

std::shared_ptr<KSIconAccessoryImage>
KSIconBadgeViewClass::_createImageForTextHighlighted(const std::optional<std::string>& text,
                                                     bool highlighted) const {
    // A null result means there is nothing to show, and the badge view treats it as no badge.
    // Highlighted requests end here too, so this class makes plain text bitmaps only.
    if (highlighted || !text || text->empty() || *text == kHiddenText)
        return nullptr;
    TKParagraphStyle paragraph;
    paragraph.lineBreakMode = TKLineBreakMode::TruncatingMiddle;
    TKTextAttributes attributes;
    // A single character such as "7" gets monospaced digits, "12" proportional ones. Length is
    // counted in UTF-16 units, so one character outside the basic plane counts as two and is
    // proportional.
    attributes.font = _textFont()->fontByAddingNumberSpacing(
        StringUTF16Length(*text) == 1 ? TKFontNumberSpacing::Monospaced : TKFontNumberSpacing::Proportional);
    attributes.foregroundColor = TKColor::whiteColor();
    attributes.paragraphStyle = paragraph;
    const TKTextLayout layout(TKAttributedString(*text, attributes), Size{_maxTextWidth(), 0}, 1);
    // Rounded to whole points for the bitmap. At the ordinary width limit of 65, a text that fills
    // it makes a badge 65 + 12 = 77 wide once textPadding is added.
    const Size size{std::round(layout.size().width), std::round(layout.size().height)};
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        size, KSScreenScale(), TKBitmapColorModel::RGB, false);
    if (!context)
        return nullptr;
    layout.drawInContextAtPoint(*context, Point{0, 0});
    return std::make_shared<KSIconAccessoryImage>(context->makeImage());
}

std::shared_ptr<KSIconAccessoryImage>
KSIconBadgeViewClass::checkoutImageForTextHighlighted(const std::optional<std::string>& text,
                                                       bool highlighted) const {
    // Text "5" gives "KSIconBadgeView - 5", with " (highlighted)" added for the highlighted
    // variant. A missing text is keyed as "(null)". A subclass must return its own name(), or it
    // would share these bitmaps.
    const std::string key = name() + " - " + text.value_or("(null)") + (highlighted ? " (highlighted)" : "");
    return KSIconAccessoryImageCountedMap().checkoutValueForKeyCreationBlock(
        key, [&](const std::string& requested) {
            // The block borrows this call's arguments by reference, so it must not outlive the
            // call.
            auto image = _createImageForTextHighlighted(text, highlighted);
            // The image carries its own key because checkinValues receives only images, not keys.
            if (image)
                image->setCountedMapKey(requested);
            return image;
        });
}

std::shared_ptr<KSIconAccessoryImage> KSIconBadgeViewClass::checkoutBackgroundImage() const {
    // The key has no class name in it, so classes that inherit this method share one circle. A
    // class with a different background needs a different key as well as its own drawing.
    return KSIconAccessoryImageCountedMap().checkoutValueForKeyCreationBlock(
        kBackgroundKey, [](const std::string& key) {
            // The circle persists across launches; without the cache it is drawn each time it is first
            // needed.
            auto cache = KSFMappedImageCache::systemAppPersistenteCache();
            std::shared_ptr<TKImage> circle;
            if (auto cached = cache ? cache->imageForKey(kPersistentBackgroundKey) : nullptr) {
                circle = mutableImage(cached);
            } else {
                circle = _drawBackgroundCircle();
                // Stored under a separate, longer key, because the persistent cache is not the
                // accessory image map.
                if (cache)
                    cache->setImageForKey(circle, kPersistentBackgroundKey);
            }
            auto image = std::make_shared<KSIconAccessoryImage>(circle);
            image->setCountedMapKey(key);
            return image;
        });
}

std::vector<std::shared_ptr<KSIconAccessoryImage>>
KSIconBadgeViewClass::checkoutAccessoryImagesForIconLocation(const KSIcon& icon,
                                                             KSIconLocation location) const {
    const auto text = icon.accessoryTextForLocation(location);
    auto textImage = checkoutImageForTextHighlighted(text, false);
    // Returning before the background is checked out leaves the caller with nothing to give back.
    if (!textImage)
        return {};
    std::vector<std::shared_ptr<KSIconAccessoryImage>> images{textImage};
    if (auto highlighted = checkoutImageForTextHighlighted(text, true))
        images.push_back(highlighted);
    images.push_back(checkoutBackgroundImage());
    return images;
}

std::shared_ptr<const KSIconBadgeViewClass> KSIconBadgeViewClassForLocation(KSIconLocation location) {
    if (location == KSIconLocation::CarDisplay) {
        if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
            return host->carDisplayIconBadgeViewClass();
        }
    }
    // A car display location without a models host also reaches this test, and gets the floating
    // class where motion effects are supported, otherwise the plain one.
    if (location != KSIconLocation::FolderPage && TKMotionEffects::sharedInstance()->supportsMotionEffects()) {
        return KSIconParallaxBadgeViewClass::badgeViewClass();
    }
    return KSIconBadgeViewClass::badgeViewClass();
}

std::shared_ptr<const KSIconBadgeViewClass> KSIconAccessoryViewClassForIcon(const KSIcon& icon,
                                                                            KSIconLocation location) {
    // Decided by the accessory's type alone, so an icon of badge type gets a class even when its
    // text would make no bitmap.
    if (icon.accessoryTypeForLocation(location) != KSIconAccessoryType::Badge)
        return nullptr;
    return KSIconBadgeViewClassForLocation(location);
}
