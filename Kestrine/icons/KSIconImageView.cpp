/*
 * Shows an icon's image in its layer and stacks progress and darkening views above it. A new icon
 * or location drops the cached square image, puts the new picture in the layer and resizes the
 * view; an image update from the icon takes the same path. The overlay and the progress view are
 * made when first needed and dropped afterwards, and both take their picture from
 * _currentOverlayImage, which follows the square corners setting. Overlay images of one format and
 * the map of recycled views are shared by the whole process. The view must be owned by a
 * shared_ptr before it is given an icon or progress, since it then registers itself as observer or
 * delegate.
 */
#include "icons/KSIconImageView.h"

#include "base/KSDeviceClass.h"
#include "base/KSImageHelpers.h"
#include "base/KSShellServices.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconProgressView.h"
#include "icons/KSModelsHost.h"
#include "icons/KSReusableViewMapDelegate.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKMemoryWarning.h"

#include <optional>

namespace {

// The one format whose overlays are kept, and also the format a view reports while it has no icon.
constexpr int kSharedOverlayFormat = 2;

// Decides how many image views the shared map keeps and parks them in the home window.
class KSIconImageViewRecycling final : public KSReusableViewMapDelegate {
public:
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) override {
        return KSIconImageView::kMaxRecycledViewsPerClass;
    }
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap&) override {
        // Looked up on each call, so the map follows whatever host the shell has at that moment;
        // without a host there is no window.
        const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
        return host ? host->homeScreenWindow() : nullptr;
    }
};

// State shared by every image view, reached only through shared().
struct KSIconImageViewShared {
    // Must stay declared before the map: members are initialised in declaration order, and the map
    // is built from this pointer.
    std::shared_ptr<KSIconImageViewRecycling> recycling = std::make_shared<KSIconImageViewRecycling>();
    KSReusableViewMap map{recycling};
    // Made once, on first use: the artwork may have no overlay at all.
    std::optional<std::shared_ptr<TKImage>> basicOverlay;
    std::optional<std::shared_ptr<TKImage>> squareOverlay;
};

KSIconImageViewShared& shared() {
    return *SharedInstance<KSIconImageViewShared>::get([] { return std::make_shared<KSIconImageViewShared>(); });
}

// Draws an image of `size` at `scale`; none when no context can be made.
std::shared_ptr<TKImage> drawImage(const Size& size, double scale,
                                   const std::function<void(TKGraphicsContext&)>& drawing) {
    // Not opaque, so whatever the drawing leaves untouched stays transparent.
    auto context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, scale, TKBitmapColorModel::RGB, false);
    if (!context) return nullptr;
    drawing(*context);
    return context->makeImage();
}

// The artwork's darkening overlay for the format: the visible rounded square in black.
std::shared_ptr<TKImage> artworkOverlayImage(const IAIconVariant& variant) {
    // Without a mask there is no shape to darken, and the null result passes up through
    // generateBasicOverlayImage.
    const auto mask = variant.mask();
    if (!mask) return nullptr;
    const Rect rect = Rect::make(0, 0, variant.imageSize().width, variant.imageSize().height);
    return drawImage(variant.imageSize(), variant.scale(), [&](TKGraphicsContext& context) {
        context.clipToMask(rect, *mask);
        context.setFillColor(TKColor(0, 1));
        context.fillRect(rect);
    });
}

std::shared_ptr<TKImage> generateBasicOverlayImage(int format) {
    const double scale = KSScaleForIconImageFormat(format);
    const auto variant = IAIconVariant::forFormatScale(format, scale);
    if (!variant) return nullptr;
    const auto overlay = artworkOverlayImage(*variant);
    if (!overlay) return nullptr;
    const Size size = overlay->size();
    const Rect rect = Rect::make(0, 0, size.width, size.height);
    return drawImage(size, scale, [&](TKGraphicsContext& context) {
        // The first pass copies the overlay as it is; the second lays it over itself at 0.75.
        // Solid and empty pixels keep their alpha, but soft edge pixels get darker: an alpha of
        // 0.5 becomes 0.375 + 0.5 * (1 - 0.375) = 0.6875.
        context.setBlendMode(TKBlendMode::Copy);
        context.setAlpha(1);
        context.drawImageInRect(*overlay, rect);
        context.setBlendMode(TKBlendMode::Normal);
        context.setAlpha(0.75);
        context.drawImageInRect(*overlay, rect);
    });
}

std::shared_ptr<TKImage> generateSquareOverlayImage(int format) {
    if (!KSIconImageFormatIsValid(format)) return nullptr;
    const Point origin = KSIconImageVisibleBoundsForFormat(format).origin;
    // One black point with a clear margin as wide as the visible bounds' origin on every side. An
    // origin of (3, 3) gives a 7 by 7 image with the black point at (3, 3). Stretching the centre
    // then grows the black part while the margins keep their width.
    const Size size{2 * origin.x + 1, 2 * origin.y + 1};
    const auto image = drawImage(size, KSScaleForIconImageFormat(format), [&](TKGraphicsContext& context) {
        context.setFillColor(TKColor(0, 1));
        context.fillRect(Rect::make(origin.x, origin.y, 1, 1));
    });
    return KSCenterStretchableImage(image);
}

// The overlay of format 2 is made once and shared; any other format's is made on every request.
std::shared_ptr<TKImage> overlayImageForFormat(int format, std::optional<std::shared_ptr<TKImage>>& shared,
                                               std::shared_ptr<TKImage> (*generate)(int)) {
    if (format != kSharedOverlayFormat) return generate(format);
    // An empty optional means not tried yet. A null image is stored like any other result, so a
    // failed attempt for this format is not repeated.
    if (!shared) shared = generate(format);
    return *shared;
}

} // namespace

KSIconImageView::KSIconImageView() : KSIconImageView(Rect{}) {}

KSIconImageView::KSIconImageView(const Rect& frame) : TKView(frame) {
    // Touches go past the image to whatever lies behind it.
    setUserInteractionEnabled(false);
    // Removed in the destructor, so the view itself is never called once gone.
    _lowMemoryObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKApplicationDidReceiveMemoryWarningNotification), nullptr, nullptr,
        [this](const Notification&) { _didReceiveLowMemoryWarning(); });
}

KSIconImageView::~KSIconImageView() {
    NotificationCenter::defaultCenter()->removeObserver(_lowMemoryObserver);
    if (_icon) _icon->removeObserver(this);
    // The progress view can outlive this view if someone else holds it, so it must not keep this
    // view as its delegate.
    if (_progressView) _progressView->setDelegate(nullptr);
}

double KSIconImageView::cornerRadius() { return KSDeviceIsTablet() ? 15.5 : 13.5; }

int KSIconImageView::iconFormat() const {
    return _icon ? _icon->iconFormatForLocation(_location) : kSharedOverlayFormat;
}

void KSIconImageView::setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location,
                                              bool animated) {
    // Compared by pointer: another object for the same icon counts as a change.
    const bool iconChanged = icon != _icon;
    if (iconChanged) {
        // The old icon is left before the new one is joined, so the view observes one icon at a
        // time.
        if (_icon) _icon->removeObserver(this);
        _icon = icon;
        if (_icon) _icon->addObserver(sharedFromThis<KSIconImageView>());
    }
    const bool locationChanged = location != _location;
    _location = location;
    if (!iconChanged && !locationChanged) return;
    // Clearing the icon stops here: the layer keeps its picture and the view its size until
    // another icon is set.
    if (!_icon) return;
    // Must come before the update, which would otherwise show the square image cached for the
    // previous icon or location.
    clearCachedImages();
    updateImageAnimated(animated);
    sizeToFit();
}

void KSIconImageView::setBrightness(double brightness) {
    if (brightness == _brightness) return;
    _brightness = brightness;
    // The overlay is made on the first step below 1 and kept while the brightness moves about
    // below it; going back to exactly 1 removes it.
    if (brightness < 1 && !_overlayView) {
        _overlayView = std::make_shared<TKImageView>();
        addSubview(_overlayView);
        // Besides giving the overlay its image this asks for layout, which is what sizes the new
        // view to the bounds.
        _updateOverlayImage();
        _overlayView->setAlpha(0);
    } else if (brightness == 1 && _overlayView) {
        _overlayView->removeFromSuperview();
        _overlayView = nullptr;
    }
    _applyOverlayAlpha();
}

void KSIconImageView::setOverlayAlpha(double overlayAlpha) {
    if (overlayAlpha == _overlayAlpha) return;
    _overlayAlpha = overlayAlpha;
    _applyOverlayAlpha();
}

void KSIconImageView::_applyOverlayAlpha() {
    // The two settings multiply: brightness 0.4 with overlay alpha 0.5 gives (1 - 0.4) * 0.5 =
    // 0.3. At an overlay alpha of 0 the overlay is invisible whatever the brightness.
    if (_overlayView) _overlayView->setAlpha((1 - _brightness) * _overlayAlpha);
}

void KSIconImageView::_updateOverlayImage() {
    if (!_overlayView) return;
    _overlayView->setImage(_currentOverlayImage());
    setNeedsLayout();
}

void KSIconImageView::setProgressStatePausedPercentAnimated(KSIconProgressState state, bool paused, double percent,
                                                            bool animated) {
    // The None state never creates a progress view, but an existing one is still told of it below,
    // so it can finish and ask to be removed.
    if (state != KSIconProgressState::None && !_progressView) {
        _progressView = std::make_shared<KSIconProgressView>(bounds());
        // A view paused before its progress began must start with animation off; setPaused only
        // reaches a progress view that exists.
        _progressView->setCanAnimate(!_paused);
        // The overlay stays on top so that it darkens the progress too. An overlay made later is
        // added last and ends up on top as well.
        if (_overlayView) {
            insertSubviewBelowSubview(_progressView, _overlayView);
        } else {
            addSubview(_progressView);
        }
        _updateProgressMask();
        // Only now: a new progress view with nothing to show yet asks at once to be removed.
        _progressView->setDelegate(sharedFromThis<KSIconImageView>());
    }
    // Held here: the view may ask to be removed while it takes the new state.
    if (const auto progress = _progressView) progress->setStatePausedFractionLoadedAnimated(state, paused, percent, animated);
}

void KSIconImageView::setProgressAlpha(double alpha) {
    if (_progressView) _progressView->setAlpha(alpha);
}

void KSIconImageView::progressViewCanBeRemoved(KSIconProgressView& progressView) {
    // A request from a progress view that is no longer the current one is ignored.
    if (&progressView == _progressView.get()) _clearProgressView();
}

void KSIconImageView::_clearProgressView() {
    if (!_progressView) return;
    // The delegate goes first, so that taking the view out of the hierarchy cannot lead to another
    // removal request.
    _progressView->setDelegate(nullptr);
    _progressView->removeFromSuperview();
    _progressView = nullptr;
}

void KSIconImageView::_updateProgressMask() {
    if (_progressView) _progressView->setOverlayImage(_currentOverlayImage());
}

void KSIconImageView::setPaused(bool paused) {
    _paused = paused;
    if (_progressView) _progressView->setCanAnimate(!paused);
}

void KSIconImageView::setShowsSquareCorners(bool showsSquareCorners) {
    if (showsSquareCorners == _showsSquareCorners) return;
    _showsSquareCorners = showsSquareCorners;
    // The picture, the darkening overlay and the progress view's overlay image all depend on the
    // corners, so all three are refreshed together.
    updateImageAnimated(false);
    _updateOverlayImage();
    _updateProgressMask();
}

void KSIconImageView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_overlayView) _overlayView->setFrame(bounds());
    if (_progressView) _progressView->setFrame(bounds());
}

// Returns the view to its starting state apart from the location and the overlay alpha, which keep
// their values.
void KSIconImageView::prepareForReuse() {
    setIconLocationAnimated(nullptr, _location, false);
    setBrightness(1);
    setShowsSquareCorners(false);
    setPaused(false);
    // Removed directly, without waiting for the progress view to ask for it.
    _clearProgressView();
    // Needed here because setting a null icon returns before it clears the cache.
    clearCachedImages();
}

std::shared_ptr<TKImage> KSIconImageView::snapshot() { return contentsImage(); }

void KSIconImageView::updateImageAnimated(bool animated) {
    std::shared_ptr<TKImage> image = _showsSquareCorners ? squareContentsImage() : nullptr;
    // An icon without an unmasked image is shown with its ordinary one, even when square corners
    // are wanted.
    if (!image) image = contentsImage();
    _setContentsAnimated(image, animated);
}

void KSIconImageView::_setContentsAnimated(const std::shared_ptr<TKImage>& image, bool animated) {
    // The image is captured by value, so the block keeps it alive for as long as the block itself
    // is kept.
    const auto assign = [this, image] {
        // The layer needs the image's own scale to show its pixels at the right size in points. A
        // null image leaves the scale alone and just empties the layer.
        if (image) layer()->setContentsScale(image->scale());
        layer()->setContents(image);
    };
    if (animated) {
        TKView::animateWithDurationAnimations(kImageChangeDuration, assign);
    } else {
        assign();
    }
}

bool KSIconImageView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return key == "contents" || TKViewAnimatesPropertyByDefault(key);
}

std::shared_ptr<TKImage> KSIconImageView::contentsImage() {
    const int format = iconFormat();
    if (!_icon || !KSIconImageFormatIsValid(format)) return nullptr;
    return _icon->getIconImage(format);
}

std::shared_ptr<TKImage> KSIconImageView::squareContentsImage() {
    // Only a real image is remembered: after a null result the icon is asked again on the next
    // call.
    if (!_cachedSquareContentsImage) _cachedSquareContentsImage = _generateSquareContentsImage();
    return _cachedSquareContentsImage;
}

std::shared_ptr<TKImage> KSIconImageView::_generateSquareContentsImage() {
    const int format = iconFormat();
    if (!_icon || !KSIconImageFormatIsValid(format)) return nullptr;
    return _icon->getUnmaskedIconImage(format);
}

std::shared_ptr<TKImage> KSIconImageView::darkeningOverlayImage() {
    return _iconBasicOverlayImageForFormat(iconFormat());
}

std::shared_ptr<TKImage> KSIconImageView::squareDarkeningOverlayImage() {
    return _iconSquareOverlayImageForFormat(iconFormat());
}

std::shared_ptr<TKImage> KSIconImageView::_currentOverlayImage() {
    if (_showsSquareCorners) {
        // Falls back to the rounded overlay when no square one can be made, as updateImageAnimated
        // does for the picture.
        if (auto square = squareDarkeningOverlayImage()) return square;
    }
    return darkeningOverlayImage();
}

Size KSIconImageView::sizeThatFits(const Size&) const { return KSIconImageSizeForFormat(iconFormat()); }

Rect KSIconImageView::visibleBounds() const { return KSIconImageVisibleBoundsForFormat(iconFormat()); }

void KSIconImageView::iconImageDidUpdate(const std::shared_ptr<KSIcon>& icon) {
    // Ignores news about an icon that this view no longer shows.
    if (icon != _icon) return;
    // The cached square image was made from the old picture and would be shown again if it stayed.
    clearCachedImages();
    updateImageAnimated(true);
    sizeToFit();
}

std::shared_ptr<TKImage> KSIconImageView::_iconBasicOverlayImageForFormat(int format) {
    auto& state = shared();
    return overlayImageForFormat(format, state.basicOverlay, generateBasicOverlayImage);
}

std::shared_ptr<TKImage> KSIconImageView::_iconSquareOverlayImageForFormat(int format) {
    auto& state = shared();
    return overlayImageForFormat(format, state.squareOverlay, generateSquareOverlayImage);
}

KSReusableViewMap& KSIconImageView::viewMap() { return shared().map; }

void KSIconImageView::recycleIconImageView(const std::shared_ptr<KSIconImageView>& view) {
    viewMap().recycleView(view);
}

std::shared_ptr<KSIconImageView> KSIconImageView::dequeueRecycledIconImageViewOfClass(const KSViewClass& viewClass) {
    // The cast gives null when the map has no view to offer or offers one that is not an image
    // view.
    return std::dynamic_pointer_cast<KSIconImageView>(viewMap().viewOfClass(viewClass));
}
