#include "icons/KSIconBadgeView.h"

#include "base/KSDeviceClass.h"
#include "base/KSImageHelpers.h"
#include "base/KSObjectHelpers.h"
#include "base/KSScreenScale.h"
#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"
#include "icons/KSDarkeningImageView.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLargeTabletReferenceHeight = 1024;
constexpr double kZoomedOutScale = 0.01;
constexpr const char* kPersistentBackgroundKey = "KSIconBadgeView.BadgeBackground";
constexpr const char* kHiddenText = "*";

bool isLargeTablet() {
    return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > kLargeTabletReferenceHeight;
}

std::shared_ptr<TKImage> mutableImage(const std::shared_ptr<const TKImage>& image) {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(image->pixelBuffer(), image->scale(),
                                                                  image->imageOrientation(), image->alphaInfo());
}

std::shared_ptr<TKImage> drawBackgroundCircle(double diameter) {
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(Size{diameter, diameter},
                                                                                  KSScreenScale(),
                                                                                  TKBitmapColorModel::RGB, false);
    context->setFillColor(TKColor(1, 0, 0, 1));
    context->beginPath();
    context->addEllipseInRect(Rect::make(0, 0, diameter, diameter));
    context->fillPath();
    return context->makeImage();
}

} // namespace

std::shared_ptr<const TKFont> KSIconBadgeView::_textFont() {
    if (KSScreenScale() < 2) return TKFont::boldSystemFontOfSize(15);
    return TKFont::systemFontOfSize(isLargeTablet() ? 18.5 : 16);
}

double KSIconBadgeView::_maxTextWidth() { return isLargeTablet() ? 75 : 65; }
Point KSIconBadgeView::_textOffset() { return isLargeTablet() ? Point{-0.5, -0.5} : Point{0, -1}; }
double KSIconBadgeView::_textPadding() { return 12; }
Point KSIconBadgeView::_overhang() { return isLargeTablet() ? Point{11, 11} : Point{10, 10}; }
double KSIconBadgeView::_backgroundDiameter() { return isLargeTablet() ? 25 : 24; }

std::shared_ptr<KSIconAccessoryImage>
KSIconBadgeView::_createImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted) {
    if (highlighted || !text || text->empty() || *text == kHiddenText) return nullptr;
    TKParagraphStyle paragraph;
    paragraph.lineBreakMode = TKLineBreakMode::TruncatingMiddle;
    TKTextAttributes attributes;
    attributes.font = _textFont()->fontByAddingNumberSpacing(
        StringUTF16Length(*text) == 1 ? TKFontNumberSpacing::Monospaced : TKFontNumberSpacing::Proportional);
    attributes.foregroundColor = TKColor::whiteColor();
    attributes.paragraphStyle = paragraph;
    const TKTextLayout layout(TKAttributedString(*text, attributes), Size{_maxTextWidth(), 0}, 1);
    const Size size{std::round(layout.size().width), std::round(layout.size().height)};
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, KSScreenScale(),
                                                                                  TKBitmapColorModel::RGB, false);
    if (!context) return nullptr;
    layout.drawInContextAtPoint(*context, Point{0, 0});
    return std::make_shared<KSIconAccessoryImage>(context->makeImage());
}

std::shared_ptr<KSIconAccessoryImage>
KSIconBadgeView::_checkoutImageForTextHighlighted(const std::optional<std::string>& text, bool highlighted) {
    const std::string key =
        std::string("KSIconBadgeView - ") + text.value_or("(null)") + (highlighted ? " (highlighted)" : "");
    return KSIconAccessoryImageCountedMap().checkoutValueForKeyCreationBlock(
        key, [&](const std::string& requested) {
            auto image = _createImageForTextHighlighted(text, highlighted);
            if (image) image->setCountedMapKey(requested);
            return image;
        });
}

std::shared_ptr<KSIconAccessoryImage> KSIconBadgeView::_checkoutBackgroundImage() {
    return KSIconAccessoryImageCountedMap().checkoutValueForKeyCreationBlock(
        kBackgroundKey, [](const std::string& key) {
            // The circle persists across launches; without the cache it is drawn each time it is first needed.
            auto cache = KSFMappedImageCache::systemAppPersistenteCache();
            std::shared_ptr<TKImage> circle;
            if (auto cached = cache ? cache->imageForKey(kPersistentBackgroundKey) : nullptr) {
                circle = mutableImage(cached);
            } else {
                circle = drawBackgroundCircle(_backgroundDiameter());
                if (cache) cache->setImageForKey(circle, kPersistentBackgroundKey);
            }
            auto image = std::make_shared<KSIconAccessoryImage>(circle);
            image->setCountedMapKey(key);
            return image;
        });
}

std::vector<std::shared_ptr<KSIconAccessoryImage>>
KSIconBadgeView::checkoutAccessoryImagesForIconLocation(const KSIcon& icon, KSIconLocation location) {
    const auto text = icon.accessoryTextForLocation(location);
    auto textImage = _checkoutImageForTextHighlighted(text, false);
    if (!textImage) return {};
    std::vector<std::shared_ptr<KSIconAccessoryImage>> images{textImage};
    if (auto highlighted = _checkoutImageForTextHighlighted(text, true)) images.push_back(highlighted);
    images.push_back(_checkoutBackgroundImage());
    return images;
}

KSIconBadgeView::KSIconBadgeView()
    : _backgroundImage(_checkoutBackgroundImage()),
      _backgroundImageView(std::make_shared<KSDarkeningImageView>(KSCenterStretchableImage(_backgroundImage->image()))),
      _textImageView(std::make_shared<KSDarkeningImageView>()) {
    _backgroundImageView->addSubview(_textImageView);
    _resizeForTextImage(nullptr);
}

void KSIconBadgeView::_installBackgroundViewIfNeeded() {
    // Not in the constructor: a view can take subviews only once it is owned.
    if (!_backgroundImageView->superview()) addSubview(_backgroundImageView);
}

KSIconBadgeView::~KSIconBadgeView() { KSIconAccessoryImageCheckinValues({_backgroundImage, _textImage}); }

Point KSIconBadgeView::accessoryOriginForIconBounds(const Rect& iconBounds) const {
    const Point overhang = _overhang();
    return Point{iconBounds.maxX() - bounds().width() + overhang.x, iconBounds.minY() - overhang.y};
}

void KSIconBadgeView::setAccessoryBrightness(double brightness) {
    _installBackgroundViewIfNeeded();
    _backgroundImageView->setBrightness(brightness);
    _textImageView->setBrightness(brightness);
    if (_incomingTextView) _incomingTextView->setBrightness(brightness);
}

void KSIconBadgeView::prepareForReuse() {
    _installBackgroundViewIfNeeded();
    _displayingAccessory = false;
    _clearText();
    _textImageView->setImage(nullptr);
    _resizeForTextImage(nullptr);
    _backgroundImageView->setTransform(AffineTransform::identity());
}

void KSIconBadgeView::_clearText() {
    KSIconAccessoryImageCheckinValues({_textImage});
    _textImage = nullptr;
    _text.reset();
}

void KSIconBadgeView::_resizeForTextImage(const std::shared_ptr<KSIconAccessoryImage>& textImage) {
    const Size background = _backgroundImage->image()->size();
    const double textWidth = textImage ? textImage->image()->size().width + _textPadding() : 0;
    setBounds(Rect::make(0, 0, std::max(textWidth, background.width), background.height));
    setNeedsLayout();
}

void KSIconBadgeView::_placeTextView(KSDarkeningImageView& view) const {
    const Size size = view.baseImage() ? view.baseImage()->size() : Size{};
    const Rect container = _backgroundImageView->bounds();
    const Point offset = _textOffset();
    view.setFrame(Rect::make(std::round((container.width() - size.width) / 2) + offset.x,
                             std::round((container.height() - size.height) / 2) + offset.y, size.width,
                             size.height));
}

void KSIconBadgeView::layoutSubviews() {
    _installBackgroundViewIfNeeded();
    TKView::layoutSubviews();
    const AffineTransform transform = _backgroundImageView->transform();
    TKView::performWithoutAnimation([&] {
        _backgroundImageView->setTransform(AffineTransform::identity());
        _backgroundImageView->setFrame(bounds());
        _backgroundImageView->setTransform(transform);
    });
    _placeTextView(*_textImageView);
    if (_incomingTextView) _placeTextView(*_incomingTextView);
}

void KSIconBadgeView::configureForIconLocationHighlighted(const KSIcon& icon, KSIconLocation location,
                                                          bool highlighted) {
    _installBackgroundViewIfNeeded();
    const auto text = icon.accessoryTextForLocation(location);
    auto image = _checkoutImageForTextHighlighted(text, highlighted);
    _clearText();
    _text = text;
    _textImage = image;
    _textImageView->setImageBrightness(image ? image->image() : nullptr, _backgroundImageView->brightness());
    _textImageView->setAlpha(1);
    _resizeForTextImage(image);
    _backgroundImageView->setTransform(AffineTransform::identity());
    _displayingAccessory = image != nullptr;
}

void KSIconBadgeView::configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
    const KSIcon& icon, KSIconLocation location, bool highlighted, Block preparation, Block animation,
    Completion completion) {
    _configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
        icon.accessoryTextForLocation(location), highlighted, std::move(preparation), std::move(animation),
        std::move(completion));
}

void KSIconBadgeView::_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
    const std::optional<std::string>& text, bool highlighted, Block preparation, Block animation,
    Completion completion) {
    _installBackgroundViewIfNeeded();
    const std::weak_ptr<KSIconBadgeView> weakSelf = sharedFromThis<KSIconBadgeView>();
    if (_animating) {
        // Only the latest change waits; it does nothing once the badge is gone.
        _queuedAnimation = [weakSelf, text, highlighted, preparation, animation, completion] {
            if (auto badge = weakSelf.lock()) {
                badge->_configureAnimatedForTextHighlightedWithPreparationAnimationCompletion(
                    text, highlighted, preparation, animation, completion);
            }
        };
        return;
    }
    _animating = true;
    auto image = _checkoutImageForTextHighlighted(text, highlighted);
    const auto update = [this, text, image, animation] {
        _clearText();
        _text = text;
        _textImage = image;
        _displayingAccessory = image != nullptr;
        if (animation) animation();
    };
    const auto finish = [weakSelf, completion](bool finished) {
        if (completion) completion(finished);
        auto badge = weakSelf.lock();
        if (!badge) return;
        badge->_animating = false;
        if (auto next = std::move(badge->_queuedAnimation)) {
            badge->_queuedAnimation = nullptr;
            next();
        }
    };
    const auto prepare = [&preparation] {
        if (preparation) preparation();
    };
    const double brightness = _backgroundImageView->brightness();

    if (KSStringsEqual(text, _text) || (!_displayingAccessory && !image)) {
        layoutIfNeeded();
        prepare();
        update();
        finish(true);
    } else if (_displayingAccessory && image) {
        auto incoming = std::make_shared<KSDarkeningImageView>();
        incoming->setImageBrightness(image->image(), brightness);
        incoming->setAlpha(0);
        _backgroundImageView->addSubview(incoming);
        _incomingTextView = incoming;
        layoutIfNeeded();
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, image, incoming, update] {
                _resizeForTextImage(image);
                incoming->setAlpha(1);
                _textImageView->setAlpha(0);
                layoutIfNeeded();
                update();
            },
            [weakSelf, incoming, finish](bool finished) {
                if (auto badge = weakSelf.lock()) {
                    badge->_textImageView->removeFromSuperview();
                    badge->_textImageView = incoming;
                    badge->_incomingTextView = nullptr;
                }
                finish(finished);
            });
    } else if (image) {
        _textImageView->setImageBrightness(image->image(), brightness);
        _textImageView->setAlpha(1);
        _resizeForTextImage(image);
        _backgroundImageView->setTransform(AffineTransform::makeScale(kZoomedOutScale, kZoomedOutScale));
        layoutIfNeeded();
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, update] {
                _backgroundImageView->setTransform(AffineTransform::identity());
                update();
            },
            [finish](bool) { finish(true); });
    } else {
        prepare();
        TKView::animateWithDurationAnimationsCompletion(
            kAnimationDuration,
            [this, update] {
                _backgroundImageView->setTransform(AffineTransform::makeScale(kZoomedOutScale, kZoomedOutScale));
                update();
            },
            finish);
    }
}
