/*
 * Shows a wallpaper picture and derives from it blurred backdrops, an average colour, contrast
 * figures and a light or dark legibility style. The base view keeps the derived values and tells
 * the delegate and observer of changes, while the static view supplies the picture and its pixel
 * statistics. A blur runs from the snapshot to a shrunk base and then to a blurred, optionally
 * tinted copy; a statistic runs from a rect through the picture's frame to sampled pixels. A
 * hidden static view gives up its pixels on a later turn of the main queue, which requires the
 * view to be owned by a shared_ptr.
 */
#include "kestrinefoundation/KSFWallpaperView.h"
#include "dispatch/DispatchQueue.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKPixelFilters.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Statistics read at most this many pixels along each axis.
constexpr int kMaximumSamplesPerAxis = 256;
// A wallpaper brighter than this gets dark content over it.
constexpr double kLightWallpaperLuminance = 0.6;
// The plain blur backdrop's radius in points.
constexpr double kPlainBlurRadius = 30;
// Legibility styles of the toolkit.
constexpr std::int64_t kLegibilityStyleDarkBackground = 1;
constexpr std::int64_t kLegibilityStyleLightBackground = 2;

// `base` (a picture of `size` points) blurred by `radius` points, with the
// wash and then the tint over it where given.
TKPixelBuffer blurredPixels(const TKImage& base, const Size& size, double radius, const TKColor* wash,
                            const TKColor* tint) {
    const double scale = base.scale();
    // The blur works in place, so it gets its own copy: the base is shared by blurs of other radii
    // and tints.
    TKPixelBuffer pixels(*base.pixelBuffer());
    // The radius is in points and the filter works in pixels. The base's reduced scale therefore
    // gives a proportionally smaller pixel radius, 15 for 30 points at scale 0.5, and the same
    // look once drawn at full size.
    TKPixelFilters::gaussianBlur(pixels, radius * scale, TKPixelFilters::Edges::Clamped);
    if (!wash && !tint) return pixels;
    const auto tinted =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, scale, TKBitmapColorModel::RGB, true);
    // Without a context the blur is still returned, only untinted. This has to come before the
    // drawing below, which moves the pixels away.
    if (!tinted) return pixels;
    const Rect whole = Rect::make(0, 0, size.width, size.height);
    tinted->drawImageInRect(*TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                                std::make_shared<const TKPixelBuffer>(std::move(pixels)), scale,
                                TKImageOrientation::Up, TKImageAlphaInfo::None),
                            whole);
    // The order shows in the result: the tint is laid over the wash, and swapping two translucent
    // fills would give another colour.
    for (const TKColor* colour : {wash, tint}) {
        if (!colour) continue;
        tinted->setFillColor(*colour);
        tinted->fillRect(whole);
    }
    return TKPixelBuffer(tinted->pixelBuffer());
}

} // namespace

KSFWallpaperView::KSFWallpaperView(const Rect& frame, std::int64_t variant) : TKView(frame), _variant(variant) {}

void KSFWallpaperView::setVariantWithAnimationFactoryForced(std::int64_t variant,
                                                            const std::shared_ptr<const SWUIAnimationFactory>&,
                                                            bool forced) {
    if (variant == _variant && !forced) return;
    // One picture serves every variant, so a change of variant shows nothing new.
    _variant = variant;
}

void KSFWallpaperView::setGeneratesBlurredImages(bool generates) {
    _generatesBlurredImages = generates;
    if (generates) return;
    // Images already handed out live on with their holders. The weak reference to the base's
    // picture may stay, because _blurBaseOfPicture tests _blurBase before it looks at it.
    _blurredImages.clear();
    _blurBase = nullptr;
}

std::shared_ptr<TKImage> KSFWallpaperView::blurredImage() {
    KSFBackdropOutputSettings plain;
    plain.blurRadius = kPlainBlurRadius;
    return _blurredImageWithOutput(plain, false);
}

std::shared_ptr<TKImage>
KSFWallpaperView::imageForBackdropParametersIncludeTint(const KSFWallpaperBackdropParameters& parameters,
                                                        bool includeTint) {
    // Parameters of no backdrop have no image.
    if (parameters.styleCode < 0 && !parameters.notificationMaterial) return nullptr;
    // The average colour goes into the settings from which the cache key is built, so it is needed
    // even when the finished image is already kept.
    return _blurredImageWithOutput(KSFBackdropOutputSettingsForWallpaperBackdropParameters(parameters, averageColor()),
                                   includeTint);
}

std::shared_ptr<TKImage> KSFWallpaperView::_blurredImageWithOutput(const KSFBackdropOutputSettings& output,
                                                                   bool includeTint) {
    // Without the tint, the level and both alphas become 0 in the key, so untinted requests of
    // equal radius share one image. For example, blurredImage() and an untinted backdrop of radius
    // 30 find the same entry.
    const double washAlpha = includeTint ? output.grayscaleTintAlpha : 0;
    const double tintAlpha = includeTint && output.colorTint ? output.colorTintAlpha : 0;
    const auto key = std::make_tuple(output.blurRadius, includeTint ? output.grayscaleTintLevel : 0, washAlpha, tintAlpha);
    if (const auto kept = _blurredImages.find(key); kept != _blurredImages.end()) return kept->second;
    const auto picture = snapshotImage();
    // A missing picture is not remembered, so a later call tries again.
    if (!picture) return nullptr;
    // The base is made at once even when the blur is put off: the maker below then needs only the
    // small base and not the full picture, whose pixels a hidden view is about to give up.
    const auto base = _blurBaseOfPicture(picture);
    const auto wash = washAlpha > 0 ? TKColor::withWhiteAlpha(output.grayscaleTintLevel, washAlpha) : nullptr;
    const auto tint = tintAlpha > 0 ? output.colorTint->colorWithAlphaComponent(tintAlpha) : nullptr;
    // Everything is captured by value, and neither the view nor `output` is referred to, since the
    // maker may run long after this call has returned.
    auto make = [base, size = base->size(), radius = output.blurRadius, wash, tint] {
        return blurredPixels(*base, size, radius, wash.get(), tint.get());
    };
    // A hidden wallpaper's copies (the home screen's under the lock screen)
    // are made when they are first drawn or read.
    const auto image = isHidden() ? TKImage::imageWithPixelSizeScaleAlphaInfoMaker(
                                        base->pixelWidth(), base->pixelHeight(), base->scale(),
                                        TKImageAlphaInfo::None, std::move(make))
                                  : TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                                        std::make_shared<const TKPixelBuffer>(make()), base->scale(),
                                        TKImageOrientation::Up, TKImageAlphaInfo::None);
    // When images are not to be kept, each call blurs anew and the caller holds the only lasting
    // reference.
    if (_generatesBlurredImages) _blurredImages[key] = image;
    return image;
}

std::shared_ptr<const TKImage> KSFWallpaperView::_blurBaseOfPicture(const std::shared_ptr<TKImage>& picture) {
    // The picture is held weakly so that the base does not keep it alive. Once it is gone, lock()
    // gives null, which cannot equal the picture passed in, and a new base is made.
    if (_blurBase && _blurBasePicture.lock() == picture) return _blurBase;
    auto shrunk = std::make_shared<const TKPixelBuffer>(
        TKPixelFilters::shrunkOverBlack(*picture->uprightPixelBuffer(), KSFWallpaperBlurReduction));
    // Pixels and scale shrink by the same factor, so the size in points stays the same apart from
    // rounding. With a reduction of 4, 1200 pixels at scale 3 become 300 at 0.75, and both measure
    // 400 points.
    auto base = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::move(shrunk), picture->scale() / KSFWallpaperBlurReduction, TKImageOrientation::Up, TKImageAlphaInfo::None);
    if (_generatesBlurredImages) {
        _blurBase = base;
        _blurBasePicture = picture;
    }
    return base;
}

// Finished blurs stay in _blurredImages; only a blur with a new key has to shrink the picture
// again. A copy whose maker has not run yet still holds the old base.
void KSFWallpaperView::_letBlurBaseGo() {
    _blurBase = nullptr;
    _blurBasePicture.reset();
}

void KSFWallpaperView::invalidate() {
    _delegate.reset();
    _internalObserver.reset();
}

void KSFWallpaperView::setZoomFactorWithAnimationFactory(double factor,
                                                         const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    if (factor == _zoomFactor) return;
    // Stored before the actions run, because the static view's _applyZoomFactor reports changed
    // geometry, and an observer that then asks for the picture's extent must get it with the new
    // factor.
    _zoomFactor = factor;
    SWUIAnimationFactory::animateWithFactoryActions(factory, [this, factor] { _applyZoomFactor(factor); });
    if (auto observer = _lockedInternalObserver()) observer->wallpaperViewDidChangeZoomFactor(*this, factor);
}

std::shared_ptr<const TKLegibilitySettings> KSFWallpaperView::legibilitySettings() const {
    // A null result is not kept: a view without a picture or without an area answers null now and
    // computes again at the next call.
    if (!_legibilitySettings) _legibilitySettings = _computeLegibilitySettings();
    return _legibilitySettings;
}

std::shared_ptr<const TKColor> KSFWallpaperView::averageColor() const {
    // Kept until _noteLegibilitySettingsMayHaveChanged drops it; as with the settings, null means
    // try again next time.
    if (!_averageColor) _averageColor = averageColorInRectWithSmudgeRadius(bounds(), 0);
    return _averageColor;
}

void KSFWallpaperView::_noteLegibilitySettingsMayHaveChanged() {
    // Dropped even if the settings turn out equal: a mean luminance going from 0.3 to 0.5 leaves
    // the style dark but changes the colour.
    _averageColor = nullptr;
    auto settings = _computeLegibilitySettings();
    // Each computation makes a new object, so two settings are compared by value. If either is
    // null the pointers are compared, which counts as the same only when both are null.
    const bool same = settings && _legibilitySettings ? settings->isEqual(*_legibilitySettings)
                                                      : settings == _legibilitySettings;
    // The new settings are in place before the delegate is told, so a delegate that reads them
    // back during the call gets the new ones.
    _legibilitySettings = std::move(settings);
    if (same) return;
    if (auto delegate = _delegate.lock()) delegate->providerLegibilitySettingsChanged(*this);
}

// The image view is built from the member and not from the parameter, which has been moved from by
// then. This relies on _wallpaperImage being declared before _imageView, since members are
// initialised in the order of their declaration.
KSFStaticWallpaperView::KSFStaticWallpaperView(const Rect& frame, std::shared_ptr<TKImage> wallpaperImage,
                                               std::string cacheGroup, std::int64_t variant, std::uint64_t options)
    : KSFWallpaperView(frame, variant), _wallpaperImage(std::move(wallpaperImage)),
      _cacheGroup(std::move(cacheGroup)), _options(options), _imageView(TKImageView::withImage(_wallpaperImage)) {
    // Aspect fill and zoom both make the picture larger than the view, and the overhang must not
    // show.
    setClipsToBounds(true);
    _imageView->setContentMode(TKViewContentMode::ScaleAspectFill);
    _imageView->setFrame(bounds());
    _imageView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

std::shared_ptr<KSFStaticWallpaperView> KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(
    const Rect& frame, std::shared_ptr<TKImage> wallpaperImage, std::string cacheGroup, std::int64_t variant,
    std::uint64_t options) {
    auto view = std::make_shared<KSFStaticWallpaperView>(frame, std::move(wallpaperImage), std::move(cacheGroup),
                                                         variant, options);
    // Done here and not in the constructor, where no shared_ptr owns the view yet. A view
    // constructed directly would lack its picture as a subview.
    view->addSubview(view->_imageView);
    return view;
}

bool KSFStaticWallpaperView::isDisplayingWallpaperWithConfigurationForVariant(
    const KSFWallpaperConfiguration& configuration, std::int64_t) const {
    // The picture is the same for every variant.
    return (configuration.wallpaperType() == KSFWallpaperTypeStatic ||
            configuration.wallpaperType() == KSFWallpaperTypeStaticCropped) &&
           configuration.wallpaperImage() == _wallpaperImage;
}

Rect KSFStaticWallpaperView::contentsRect() const {
    return _imageView->layer()->contentsRect();
}

void KSFStaticWallpaperView::setContentsRect(const Rect& rect) {
    _imageView->layer()->setContentsRect(rect);
}

bool KSFStaticWallpaperView::hasContentOutsideVisibleBounds() const {
    const Rect picture = _pictureFrame();
    const Rect visible = bounds();
    // Half a point of tolerance keeps rounding from counting as overhang. A picture filling 390
    // points exactly has none, while at zoom 1.1 it is 429 points wide and has.
    return !picture.isNull() && (picture.width() > visible.width() + 0.5 || picture.height() > visible.height() + 0.5);
}

void KSFStaticWallpaperView::layoutSubviews() {
    TKView::layoutSubviews();
    // The picture's frame follows from the bounds, so a layout pass may have moved it.
    if (auto observer = _lockedInternalObserver()) observer->wallpaperViewDidInvalidateGeometry(*this);
}

Rect KSFStaticWallpaperView::_pictureFrame() const {
    if (!_wallpaperImage) return Rect::null();
    const Size pictureSize = _wallpaperImage->size();
    const Rect visible = bounds();
    if (pictureSize.width <= 0 || pictureSize.height <= 0) return Rect::null();
    // Aspect fill about the centre, then the zoom about the centre.
    const double scale =
        std::max(visible.width() / pictureSize.width, visible.height() / pictureSize.height) * zoomFactor();
    const double width = pictureSize.width * scale;
    const double height = pictureSize.height * scale;
    return Rect::make(visible.midX() - width / 2, visible.midY() - height / 2, width, height);
}

KSFStaticWallpaperView::Statistics KSFStaticWallpaperView::_statisticsInRect(const Rect& rect) const {
    // A count of 0 is the sign for "nothing to read", and callers test it before they use the
    // means.
    Statistics statistics;
    const Rect picture = _pictureFrame();
    if (picture.isNull() || rect.isNull()) return statistics;
    const Rect area = rect.intersection(picture);
    if (area.isNull() || area.isEmpty()) return statistics;
    // Tested before the pixels are asked for, so a repeated question does not touch them. The
    // picture's frame is part of the match because new bounds or a new zoom put other pixels under
    // the same rect. Only the latest answer is kept, which is enough for the legibility style and
    // average colour, both asked for the whole bounds.
    if (_lastStatistics && _lastStatistics->rect == rect && _lastStatistics->picture == picture) {
        return _lastStatistics->statistics;
    }
    const auto pixels = _wallpaperImage->uprightPixelBuffer();
    // The purge is queued and not done here, so the pixels stay available for the loop below.
    if (isHidden()) _letPictureGoWhileHidden();
    // Buffer pixels per point of the frame, with image scale and zoom both accounted for: 1170
    // pixels across 390 points give 3.
    const double toPixelsX = pixels->width() / picture.width();
    const double toPixelsY = pixels->height() / picture.height();
    // Edges are rounded outwards, and the far edge is held at least one past the near one. An area
    // from pixel 5.3 to 5.5 reads column 5, so the count is never 0 at the divisions below.
    const int left = std::clamp(static_cast<int>(std::floor((area.minX() - picture.minX()) * toPixelsX)), 0, pixels->width() - 1);
    const int top = std::clamp(static_cast<int>(std::floor((area.minY() - picture.minY()) * toPixelsY)), 0, pixels->height() - 1);
    const int right = std::clamp(static_cast<int>(std::ceil((area.maxX() - picture.minX()) * toPixelsX)), left + 1, pixels->width());
    const int bottom = std::clamp(static_cast<int>(std::ceil((area.maxY() - picture.minY()) * toPixelsY)), top + 1, pixels->height());
    // A side of 1024 pixels is read at every fourth pixel, a side under 256 at every one.
    const int stepX = std::max(1, (right - left) / kMaximumSamplesPerAxis);
    const int stepY = std::max(1, (bottom - top) / kMaximumSamplesPerAxis);
    // Each byte's value in 0...1, as the division by 255 gives it.
    static const std::array<double, 256> unit = [] {
        std::array<double, 256> values{};
        for (std::size_t byte = 0; byte < values.size(); ++byte) values[byte] = double(byte) / 255.0;
        return values;
    }();
    double sumLuminanceSquares = 0;
    for (int y = top; y < bottom; y += stepY) {
        const std::uint8_t* row = pixels->data() + std::size_t(y) * pixels->bytesPerRow();
        for (int x = left; x < right; x += stepX) {
            // Bytes blue, green, red, alpha (the buffer's order).
            const std::uint8_t* pixel = row + std::size_t(x) * TKPixelBuffer::kBytesPerPixel;
            const double red = unit[pixel[2]], green = unit[pixel[1]], blue = unit[pixel[0]];
            const double luminance = TKColor::whiteForRedGreenBlue(red, green, blue);
            statistics.meanRed += red;
            statistics.meanGreen += green;
            statistics.meanBlue += blue;
            statistics.meanLuminance += luminance;
            sumLuminanceSquares += luminance * luminance;
            ++statistics.count;
        }
    }
    const double count = static_cast<double>(statistics.count);
    statistics.meanRed /= count;
    statistics.meanGreen /= count;
    statistics.meanBlue /= count;
    statistics.meanLuminance /= count;
    // Mean of the squares less the square of the mean. For equal pixels rounding can push this
    // slightly below 0, where sqrt would give NaN, hence the floor at 0.
    statistics.luminanceDeviation =
        std::sqrt(std::max(0.0, sumLuminanceSquares / count - statistics.meanLuminance * statistics.meanLuminance));
    _lastStatistics = ReadStatistics{rect, picture, statistics};
    return statistics;
}

std::shared_ptr<const TKColor> KSFStaticWallpaperView::averageColorInRectWithSmudgeRadius(const Rect& rect,
                                                                                          double radius) const {
    // The radius only widens the area that is averaged, by that much on every side. A null rect is
    // passed on as it is and ends in a null colour.
    const Statistics statistics = _statisticsInRect(rect.isNull() ? rect : rect.insetBy(-radius, -radius));
    if (statistics.count == 0) return nullptr;
    return TKColor::withRedGreenBlueAlpha(statistics.meanRed, statistics.meanGreen, statistics.meanBlue, 1);
}

double KSFStaticWallpaperView::contrast() const {
    return contrastInRect(bounds());
}

double KSFStaticWallpaperView::contrastInRect(const Rect& rect) const {
    const Statistics statistics = _statisticsInRect(rect);
    // The deviation of values in 0...1 is at most 0.5.
    return statistics.count == 0 ? KSFWallpaperViewUnknownContrast
                                 : std::min(1.0, statistics.luminanceDeviation * 2);
}

double KSFStaticWallpaperView::contrastInRectContrastWithinBoxesContrastBetweenBoxes(const Rect& rect,
                                                                                     double* within,
                                                                                     double* between) const {
    const double whole = contrastInRect(rect);
    // `within` and `between` are left untouched here, so a caller has to set them beforehand or
    // check the result first.
    if (whole == KSFWallpaperViewUnknownContrast) return whole;
    const double halfWidth = rect.width() / 2, halfHeight = rect.height() / 2;
    double sumWithin = 0, sumMeans = 0, sumMeanSquares = 0;
    int boxes = 0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const Rect box = Rect::make(rect.minX() + column * halfWidth, rect.minY() + row * halfHeight, halfWidth,
                                        halfHeight);
            const Statistics statistics = _statisticsInRect(box);
            // A box beside the picture is left out of the averages instead of counting as one
            // without contrast.
            if (statistics.count == 0) continue;
            sumWithin += std::min(1.0, statistics.luminanceDeviation * 2);
            sumMeans += statistics.meanLuminance;
            sumMeanSquares += statistics.meanLuminance * statistics.meanLuminance;
            ++boxes;
        }
    }
    if (boxes > 0) {
        // With a black left half and a white right half, the boxes have no contrast of their own,
        // so `within` is 0. Their means 0, 1, 0, 1 deviate by 0.5, so `between` is 1.
        const double mean = sumMeans / boxes;
        if (within) *within = sumWithin / boxes;
        if (between) *between = std::min(1.0, 2 * std::sqrt(std::max(0.0, sumMeanSquares / boxes - mean * mean)));
    }
    return whole;
}

std::shared_ptr<TKImage> KSFStaticWallpaperView::snapshotImage() const {
    // The caller gets the shared image itself and not a copy; the queued purge leaves it this turn
    // of the main queue to read the pixels.
    if (isHidden()) _letPictureGoWhileHidden();
    return _wallpaperImage;
}

void KSFStaticWallpaperView::prepareToDisappear() {
    // The view may still be visible now. The purge happens only if it has been hidden by the time
    // the queued block runs.
    _letPictureGoWhileHidden();
}

void KSFStaticWallpaperView::letPictureGoWhileScreenIsDark() {
    // Purges at once and without asking isHidden(), unlike the queued path, as a view on a dark
    // screen need not be hidden.
    if (_wallpaperImage) _wallpaperImage->purgePixels();
    _letBlurBaseGo();
}

void KSFStaticWallpaperView::_letPictureGoWhileHidden() const {
    // One queued block serves all requests made before it runs, so several reads in a row cost one
    // purge.
    if (!_wallpaperImage || _pictureLetGoPending) return;
    _pictureLetGoPending = true;
    const std::weak_ptr<const KSFStaticWallpaperView> weakSelf = sharedFromThis<KSFStaticWallpaperView>();
    DispatchQueue::main()->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Cleared before the check, so that a view found visible now can queue a purge again
        // later.
        self->_pictureLetGoPending = false;
        // Asked again because the view may have been shown since the request, and its pixels are
        // then needed for drawing.
        if (self->isHidden()) self->_wallpaperImage->purgePixels();
    });
}

std::shared_ptr<const TKLegibilitySettings> KSFStaticWallpaperView::_computeLegibilitySettings() const {
    const Statistics statistics = _statisticsInRect(bounds());
    if (statistics.count == 0) return nullptr;
    // The comparison is strict: a mean of exactly 0.6 still counts as a dark background.
    const std::int64_t style = statistics.meanLuminance > kLightWallpaperLuminance ? kLegibilityStyleLightBackground
                                                                                   : kLegibilityStyleDarkBackground;
    // Text over the wallpaper is drawn in the style's colour, never in the
    // wallpaper's own average colour, which it would barely stand out from.
    return std::make_shared<const TKLegibilitySettings>(style, nullptr);
}

void KSFStaticWallpaperView::_applyZoomFactor(double factor) {
    // The scale is absolute and replaces the previous one: 1.2 followed by 1.5 shows 1.5, not 1.8.
    // It grows about the view's centre, which _pictureFrame repeats in its arithmetic, so the two
    // must change together.
    _imageView->setTransform(AffineTransform::makeScale(factor, factor));
    if (auto observer = _lockedInternalObserver()) observer->wallpaperViewDidInvalidateGeometry(*this);
}

std::string KSFStaticWallpaperView::description() const {
    return fmt::format("<{}: {}; variant = {}; cacheGroup = {}; options = {}>", className(),
                       static_cast<const void*>(this), KSFStringForWallpaperVariant(variant()), _cacheGroup, _options);
}
