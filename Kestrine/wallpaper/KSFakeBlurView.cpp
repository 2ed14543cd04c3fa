/*
 * Shows a wallpaper effect from images rendered in advance, or from a flat average colour, instead
 * of blurring live content. KSFakeBlurView registers with the wallpaper controller, gets a source
 * view from it and picks the image for the requested style, falling back to a simpler one when
 * that image is not ready. Its own frame follows the screen, an inner view carries rotation and
 * offset, and the image view inside that carries the zoom, so the three can change independently.
 * KSAccessibilityTintView observes the controller instead and only refreshes its background
 * colour. Both are meant to be made through initWithVariant, because registering needs a shared
 * pointer that a constructor cannot supply.
 */
#include "wallpaper/KSFakeBlurView.h"

#include "base/KSShellServices.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperController.h"

#include <fmt/core.h>

#include <cmath>
#include <numbers>

namespace {

// Transform option: the wallpaper keeps its own content orientation instead of turning with the interface.
constexpr std::uint64_t kTransformOptionIgnoresRotation = 1;

// Code 2 is half a turn, and 3 and 4 are quarter turns in opposite directions. Other values,
// including the 1 that _orientation starts with, give no rotation.
double rotationForOrientation(std::int64_t orientation) {
    switch (orientation) {
    case 2: return std::numbers::pi;
    case 3: return std::numbers::pi / 2;
    case 4: return -std::numbers::pi / 2;
    default: return 0;
    }
}

} // namespace

// MARK: - Fake blur view

KSFakeBlurView::KSFakeBlurView(std::int64_t variant)
    : KSFakeBlur(TKScreen::mainScreen()->bounds()), _variant(variant), _wallpaperView(std::make_shared<TKView>(bounds())),
      _imageView(TKImageView::withImage(nullptr)) {
    setUserInteractionEnabled(false);
    _imageView->setContentMode(TKViewContentMode::ScaleAspectFill);
}

std::shared_ptr<KSFakeBlurView> KSFakeBlurView::initWithVariant(std::int64_t variant) {
    auto view = std::make_shared<KSFakeBlurView>(variant);
    view->_wallpaperView->addSubview(view->_imageView);
    view->addSubview(view->_wallpaperView);
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    controller->_registerFakeBlurView(view);
    // Takes over the zoom but no image: the requested style is still -1, so the picture arrives
    // with the first requestStyle. The layout call below also covers the case of no source.
    if (const auto source = controller->_sourceForFakeBlurView(*view)) view->reconfigureWithSource(*source);
    view->_layoutWallpaperView();
    return view;
}

KSFakeBlurView::~KSFakeBlurView() {
    // No shared pointer to this view can be had during destruction, so it unregisters by raw
    // address. If there is no controller, there is nothing to unregister from.
    if (const auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists())
        controller->_unregisterFakeBlurView(this);
}

std::shared_ptr<TKImage> KSFakeBlurView::imageForStyleWithSource(KSWallpaperStyle style, KSFWallpaperView& source,
                                                                 KSWallpaperStyle* effectiveStyle) {
    KSWallpaperStyle shown = style;
    std::shared_ptr<TKImage> image;
    // Blur has its own branch ahead of the general blur test, and the fallback further down relies
    // on it: the second call lands here and cannot recurse again.
    if (style == KSWallpaperStyleBlur) {
        image = source.blurredImage();
        if (!image) shown = KSWallpaperStyleNormal;
    } else if (KSWallpaperStyleNeedsBlur(style)) {
        image = source.imageForBackdropParametersIncludeTint(
            KSWallpaperBackdropParametersForStyle(style, source.averageColor()),
            KSWallpaperStyleHasTint(style));
        // The inner call receives the same effectiveStyle pointer, so it reports what was really
        // found: Blur, or Normal with a null image if there is no blurred image either.
        if (!image) return imageForStyleWithSource(KSWallpaperStyleBlur, source, effectiveStyle);
    } else {
        // Styles without blur show the picture itself; their tints are the effect view's.
        image = source.snapshotImage();
        shown = KSWallpaperStyleNormal;
    }
    if (effectiveStyle) *effectiveStyle = shown;
    return image;
}

std::shared_ptr<TKImage> KSFakeBlurView::image() const { return _imageView->image(); }

// The style is stored even when there is no source; a later updateImageWithSource then uses it.
// The observer is not told of a change made here, so the caller has to read effectiveStyle
// afterwards.
void KSFakeBlurView::requestStyle(KSWallpaperStyle style) {
    if (style == _requestedStyle) return;
    _requestedStyle = style;
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    if (const auto source = controller->_sourceForFakeBlurView(*this)) _updateImageWithSource(*source, false);
}

void KSFakeBlurView::updateImageWithSource(KSFWallpaperView& source) { _updateImageWithSource(source, true); }

void KSFakeBlurView::_updateImageWithSource(KSFWallpaperView& source, bool tellObserver) {
    // Negative means that no style has been requested yet.
    if (_requestedStyle < 0) return;
    KSWallpaperStyle effective = _requestedStyle;
    const auto image = imageForStyleWithSource(_requestedStyle, source, &effective);
    // Compares image pointers, so getting the same image object again causes neither a swap nor a
    // layout.
    if (image != _imageView->image()) {
        TKViewAnimation::performWithoutAnimation([this, &image] { _imageView->setImage(image); });
        _layoutWallpaperView();
    }
    // Suppose a tinted style is requested while only the plain blur exists: the effective style
    // becomes Blur. Once the controller delivers the tinted image, the effective style changes to
    // the requested one and the observer hears of it. A new image for an unchanged style is not
    // reported.
    if (effective == _effectiveStyle) return;
    // Stored before the observer is called, so that an observer reading effectiveStyle sees the
    // new value.
    _effectiveStyle = effective;
    if (!tellObserver) return;
    if (const auto watcher = observer()) watcher->fakeBlurViewDidChangeStyle(*this, effective);
}

void KSFakeBlurView::reconfigureWithSource(KSFWallpaperView& source) {
    _zoomFactor = source.zoomFactor();
    _layoutWallpaperView();
}

void KSFakeBlurView::rotateToInterfaceOrientation(std::int64_t orientation) {
    // Kept even when rotation is ignored, so that setTransformOptions can apply it once the option
    // is cleared.
    _orientation = orientation;
    if ((transformOptions() & kTransformOptionIgnoresRotation) != 0) {
        // The identity transform also undoes a rotation set before the option was turned on.
        _wallpaperView->setTransform(AffineTransform{});
    } else {
        _wallpaperView->setTransform(AffineTransform::makeRotation(rotationForOrientation(orientation)));
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void KSFakeBlurView::setTransformOptions(std::uint64_t options) {
    if (options == transformOptions()) return;
    // Must come first: rotateToInterfaceOrientation reads the stored options to choose the
    // transform.
    KSFakeBlur::setTransformOptions(options);
    rotateToInterfaceOrientation(_orientation);
}

void KSFakeBlurView::offsetWallpaperBy(const Point& offset) {
    // Replaces the previous offset rather than adding to it: passing (10, 0) twice still shifts by
    // 10.
    _offset = offset;
    _layoutWallpaperView();
}

void KSFakeBlurView::alignToScreen() {
    const auto superview = this->superview();
    const auto window = this->window();
    if (fullscreen() || !superview || !window) return;
    // The screen's rectangle in the window, then in the superview.
    const Rect screen = TKScreen::mainScreen()->bounds().offsetBy(-window->frame().minX(), -window->frame().minY());
    // For a window whose frame starts at (0, 100) on a screen starting at (0, 0), the screen's
    // rectangle starts at (0, -100) in that window. The frame needs it in the superview's
    // coordinates, while the match-move below takes the window's.
    const Rect aligned = superview->convertRectFromView(screen, window);
    if (aligned != frame()) setFrame(aligned);
    // Both the layer and the rectangle are compared, so a repeated call with nothing moved leaves
    // the existing pin alone.
    if (layer()->matchMoveLayer() != window->layer() || layer()->matchMoveRect() != screen) {
        layer()->setMatchMoveLayerRect(window->layer(), screen);
    }
}

void KSFakeBlurView::setFullscreen(bool fullscreen) {
    if (fullscreen == this->fullscreen()) return;
    // Must come before alignToScreen, which reads the flag and returns at once while it is still
    // set. Going full-screen drops the pin but leaves the frame as it is, for the owner to set.
    KSFakeBlur::setFullscreen(fullscreen);
    if (fullscreen) {
        layer()->removeMatchMove();
    } else {
        alignToScreen();
    }
}

void KSFakeBlurView::willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    KSFakeBlur::willMoveToWindow(newWindow);
    // The pin refers to the old window's layer, so it goes before the move. didMoveToWindow sets a
    // new one, unless the view now has no window or is full-screen.
    layer()->removeMatchMove();
}

void KSFakeBlurView::didMoveToWindow() {
    KSFakeBlur::didMoveToWindow();
    alignToScreen();
}

void KSFakeBlurView::layoutSubviews() {
    KSFakeBlur::layoutSubviews();
    _layoutWallpaperView();
}

void KSFakeBlurView::_layoutWallpaperView() {
    // With bounds of 320 by 480 and an offset of (10, 0), the wallpaper view keeps that size and
    // its centre moves from (160, 240) to (170, 240).
    const Rect area = bounds().offsetBy(_offset.x, _offset.y);
    // The transform stays: set the size and centre rather than the frame.
    _wallpaperView->setBounds(Rect{{0, 0}, area.size});
    _wallpaperView->setCenter(Point{area.midX(), area.midY()});
    // The same for the picture, which the zoom scales: a frame set through
    // the previous zoom's transform would leave it shrunk by that zoom.
    const Rect wallpaper = _wallpaperView->bounds();
    _imageView->setBounds(Rect{{0, 0}, wallpaper.size});
    // This centre is in the wallpaper view's own coordinates, so the offset is not applied a
    // second time.
    _imageView->setCenter(Point{wallpaper.midX(), wallpaper.midY()});
    _imageView->setTransform(_zoomFactor == 1 ? AffineTransform{} : AffineTransform::makeScale(_zoomFactor, _zoomFactor));
}

std::string KSFakeBlurView::description() const {
    // Shows both styles only when they differ, which is the sign that a fallback image is in use.
    const std::string style = _requestedStyle == _effectiveStyle
                                  ? fmt::format("style = {}", KSStringFromWallpaperStyle(_requestedStyle))
                                  : fmt::format("requestedStyle = {}; effectiveStyle = {}",
                                                KSStringFromWallpaperStyle(_requestedStyle),
                                                KSStringFromWallpaperStyle(_effectiveStyle));
    return fmt::format("<{}: {}; {}; frame = {}>", className(), static_cast<const void*>(this), style,
                       frame().description());
}

// MARK: - Accessibility tint view

KSAccessibilityTintView::KSAccessibilityTintView(std::int64_t variant) : KSFakeBlur(Rect{}), _variant(variant) {
    setUserInteractionEnabled(false);
    // The view starts with an empty frame. _fillSuperview gives it its size when it is added, and
    // the mask then keeps it filling as the superview resizes.
    setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
}

std::shared_ptr<KSAccessibilityTintView> KSAccessibilityTintView::initWithVariant(std::int64_t variant) {
    auto view = std::make_shared<KSAccessibilityTintView>(variant);
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(view, variant);
    // Sets the first colour directly, without waiting for a wallpaper change.
    view->_updateColor();
    return view;
}

KSAccessibilityTintView::~KSAccessibilityTintView() {
    if (const auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        // Uses the variant it was added with; _variant is not changed after construction.
        controller->removeObserverForVariant(this, _variant);
    }
}

void KSAccessibilityTintView::didMoveToSuperview() {
    KSFakeBlur::didMoveToSuperview();
    _fillSuperview();
}

void KSAccessibilityTintView::didMoveToWindow() {
    KSFakeBlur::didMoveToWindow();
    _fillSuperview();
}

void KSAccessibilityTintView::wallpaperDidChangeForVariant(std::int64_t variant) {
    // Ignores changes to other variants.
    if (variant == _variant) _updateColor();
}

void KSAccessibilityTintView::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<const TKLegibilitySettings>&, std::int64_t variant) {
    // The settings themselves are not used; the change just prompts another read of the average
    // colour.
    if (variant == _variant) _updateColor();
}

void KSAccessibilityTintView::_updateColor() {
    setBackgroundColor(KSShellServices::current().wallpaper().wallpaperController()->averageColorForVariant(_variant));
}

void KSAccessibilityTintView::_fillSuperview() {
    // Uses the superview's bounds, not its frame, because a subview's frame is in its superview's
    // own coordinates. After removal there is no superview, and the last frame stays.
    if (const auto superview = this->superview()) setFrame(superview->bounds());
}

// MARK: - Plain parts

KSTintView::KSTintView(const Rect& frame) : TKView(frame) { setUserInteractionEnabled(false); }

KSMaskingContainerView::KSMaskingContainerView(const Rect& frame) : TKView(frame) { setUserInteractionEnabled(false); }
