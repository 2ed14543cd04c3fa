/*
 * Builds the dock from a background, the icon list and a highlight line, and keeps them in step
 * with the bounds, the dock's edge and the reduced transparency setting. Setup chooses one of two
 * backgrounds for the life of the view: a live wallpaper effect, or an image view that is refilled
 * when the wallpaper changes. backgroundView returns whichever was chosen, and a flat view takes
 * its place in the hierarchy while transparency is reduced. Layout and alpha reach the chosen
 * background even while it is out of the hierarchy, so it returns with current values. Views must
 * be made through withDockListViewForSnapshot, since the constructor adds no subviews.
 */
#include "homescreen/KSDockView.h"

#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSHighlightView.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKScreen.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

namespace {

// The blurred wallpaper style the live background shows.
constexpr KSWallpaperStyle kDockBackgroundStyle = 12;
constexpr double kHighlightAlpha = 0.05;
// The flat background that stands in for the blur while transparency is reduced.
constexpr double kFlatBackgroundWhite = 0.8;

} // namespace

KSDockView::KSDockView(std::shared_ptr<KSDockIconListView> dockListView, bool forSnapshot)
    : _iconListView(std::move(dockListView)), _forSnapshot(forSnapshot) {}

std::shared_ptr<KSDockView> KSDockView::withDockListViewForSnapshot(std::shared_ptr<KSDockIconListView> dockListView,
                                                                    bool forSnapshot) {
    // Setup is a separate step because it calls sharedFromThis, which needs a shared pointer that
    // already owns the object and so cannot work inside the constructor.
    auto view = std::make_shared<KSDockView>(std::move(dockListView), forSnapshot);
    view->_setUp();
    return view;
}

void KSDockView::_setUp() {
    // Half a point is one pixel on a screen of scale 2; a screen of scale 1 cannot show less than
    // a full point.
    _highlightView = KSHighlightView::withFrameHighlightAlphaHighlightHeight(Rect{}, kHighlightAlpha, KSScreenScale() > 1 ? 0.5 : 1.0);
    // The order sets the stacking: the highlight lies above the icons, and the background is later
    // inserted at index 0, behind both.
    if (_iconListView) addSubview(_iconListView);
    addSubview(_highlightView);
    // The live blur follows the device's tilt; a snapshot, or a device that
    // cannot tilt it, shows a still crop of the blurred wallpaper instead.
    if (_forSnapshot || !TKMotionEffects::sharedInstance()->areMotionEffectsSupported()) {
        // Only the image needs this observer, and the destructor uses the presence of the image
        // view to decide whether to remove it.
        KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(sharedFromThis<KSDockView>(),
                                                                                KSWallpaperVariantHomeScreen);
        _backgroundImageView = std::make_shared<TKImageView>(_updatedBackgroundImage());
        insertSubviewAtIndex(_backgroundImageView, 0);
    } else {
        _backgroundView = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        _backgroundView->setClipsToBounds(true);
        _backgroundView->setStyle(kDockBackgroundStyle);
        insertSubviewAtIndex(_backgroundView, 0);
    }
    // Applies the current setting at once, as the notification reports only later changes. It has
    // to follow the creation of the background, whose frame and place it uses.
    _backgroundContrastDidChange();
    // The handler holds the view weakly, so the notification center does not keep the dock alive,
    // and a late call finds nothing to do.
    const std::weak_ptr<KSDockView> weakSelf = sharedFromThis<KSDockView>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) self->_backgroundContrastDidChange();
        });
    setAutoresizesSubviews(false);
}

// Compares the setting with the presence of the flat view, so a repeated notification changes
// nothing. In both directions the new view is inserted before the old one is removed, because the
// old one marks the position in the stack and must still be a subview at that moment.
void KSDockView::_backgroundContrastDidChange() {
    const auto current = backgroundView();
    const bool reduceTransparency = TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled();
    if (reduceTransparency && !_flatBackgroundView) {
        _flatBackgroundView = std::make_shared<TKView>(current->frame());
        _flatBackgroundView->setBackgroundColor(TKColor::withWhiteAlpha(kFlatBackgroundWhite, 1));
        insertSubviewAboveSubview(_flatBackgroundView, current);
        current->removeFromSuperview();
    } else if (!reduceTransparency && _flatBackgroundView) {
        insertSubviewAboveSubview(current, _flatBackgroundView);
        _flatBackgroundView->removeFromSuperview();
        _flatBackgroundView = nullptr;
    }
}

KSDockView::~KSDockView() {
    // Observers are removed by plain pointer, since no shared pointer to the view can be had any
    // more during destruction.
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_backgroundImageView) {
        if (auto controller = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            controller->removeObserverForVariant(this, KSWallpaperVariantHomeScreen);
        }
    }
}

double KSDockView::defaultHeight() { return KSDockIconListView::defaultHeight(); }

void KSDockView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // Two settings are compared by content; if either is null they are equal only when both are.
    // Equal settings leave the object held so far in place.
    const bool equal = settings && _legibilitySettings ? settings->isEqual(*_legibilitySettings)
                                                       : settings == _legibilitySettings;
    if (!equal) _legibilitySettings = std::move(settings);
}

// The edge decides to which side the background overhangs, so a new one needs a layout pass, and
// the same one again costs nothing.
void KSDockView::setDockEdge(std::uint64_t edge) {
    if (edge == _dockEdge) return;
    _dockEdge = edge;
    setNeedsLayout();
}

std::shared_ptr<TKView> KSDockView::backgroundView() const {
    if (_backgroundView) return _backgroundView;
    return _backgroundImageView;
}

void KSDockView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    if (_iconListView) _iconListView->setFrame(bounds);
    // One extra point on each side of the highlight. A highlight height of 0.5 gives a strip of
    // 2.5, running from 1 point outside the edge to 1.5 inside.
    const double line = _highlightView->highlightHeight() + 2;
    // The line straddles the inner edge: the left edge of a side dock, the top of any other.
    const bool sideDock = bounds.size.height > bounds.size.width;
    if (sideDock) {
        _highlightView->setFrame({{bounds.origin.x - 1, bounds.origin.y}, {line, bounds.size.height}});
    } else {
        _highlightView->setFrame({{bounds.origin.x, bounds.origin.y - 1}, {bounds.size.width, line}});
    }
    // The background reaches past the bounds on the outer side. Growing the size extends it right
    // or down; for a left or top dock the origin moves back by the same amount, so the inner edge
    // stays where it is. Any other edge value is laid out like right or bottom.
    Rect background = bounds;
    if (sideDock) {
        background.size.width += kBackgroundOverhang;
        if (_dockEdge == kEdgeLeft) background.origin.x -= kBackgroundOverhang;
    } else {
        background.size.height += kBackgroundOverhang;
        if (_dockEdge == kEdgeTop) background.origin.y -= kBackgroundOverhang;
    }
    backgroundView()->setFrame(background);
    if (_flatBackgroundView) _flatBackgroundView->setFrame(background);
}

void KSDockView::setBackgroundAlpha(double alpha) {
    _highlightView->setAlpha(alpha);
    backgroundView()->setAlpha(alpha);
    if (_flatBackgroundView) _flatBackgroundView->setAlpha(alpha);
}

std::shared_ptr<TKImage> KSDockView::_updatedBackgroundImage() const {
    std::shared_ptr<TKImage> image =
        KSShellServices::current().wallpaper().wallpaperController()->homescreenLightForegroundBlurImage();
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    // Without an image there is nothing to crop, and a screen height of zero would make the
    // fraction below a division by zero.
    if (!image || !screen || screen->bounds().size.height <= 0) return image;
    // The bottom strip of the image, as tall against the image as the dock
    // against the screen.
    const double fraction = defaultHeight() / screen->bounds().size.height;
    const Size size = image->size();
    const double scale = image->scale();
    const Size pixels{size.width * scale, size.height * scale};
    // Worked out in pixels. A dock of 96 on a screen of 768 is 0.125 of it; an image 1000 points
    // high at scale 2 has 2000 pixels, so the crop is 250 high and starts at 1750.
    const Rect crop{{0, pixels.height - fraction * pixels.height}, {pixels.width, fraction * pixels.height}};
    // A crop of less than one pixel leaves nothing useful to draw, so the whole image is used.
    if (crop.size.width < 1 || crop.size.height < 1) return image;
    // The context takes its size in points together with the scale, hence the division. It is not
    // opaque, so transparency in the image is kept.
    TKGraphicsBeginImageContextWithOptions({crop.size.width / scale, crop.size.height / scale}, false, scale);
    const Rect source{{0, crop.origin.y / scale}, {size.width, crop.size.height / scale}};
    TKGraphicsGetCurrentContext()->drawImageFromRectInRect(*image, source,
                                                           {{0, 0}, {source.size.width, source.size.height}});
    // The result must be fetched before the context ends, and each context begun has to be ended
    // to restore the one before it.
    std::shared_ptr<TKImage> cropped = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return cropped ? cropped : image;
}

void KSDockView::wallpaperDidChangeForVariant(std::int64_t) {
    // The variant is ignored because the view observes the home screen's alone. The live
    // background has no image view and is left as it is.
    if (_backgroundImageView) _backgroundImageView->setImage(_updatedBackgroundImage());
}
