/*
 * Draws what lies over a layout element: a dimming overlay, a grabber for resizing pinned apps
 * beside the leading edge, and the side switcher's grabber at the top. The factories build the
 * subviews after construction, and the layout code relies on that. Both grabbers are optional, so
 * the methods that touch them check for null, while the dimming view is there from make onwards.
 * Setters either change a subview directly or store a value and ask for layout, and layoutSubviews
 * then places the subviews and restores their stacking. Touches go only to subviews, never to the
 * adornment view itself.
 */
#include "scenes/KSLayoutElementAdornmentView.h"

#include "base/KSGraphicsQuality.h"
#include "base/KSShellServices.h"
#include "kestrineuiservices/KSUIChevronView.h"

#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "applications/KSPlatformController.h"

#include "graphics/TKColor.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"

#include <cfloat>
#include <cmath>

namespace {

// The grabber's right edge rests this far outside the element's leading edge.
constexpr double kPinResizeGrabberGap = 3;
// Widen the grabber's touch area beyond its drawn frame; see _pinResizeGrabberHitTestFrame for the
// sums.
constexpr double kPinResizeGrabberHitMarginVertical = 30;
constexpr double kPinResizeGrabberHitMarginRight = 15;
constexpr double kPinResizeGrabberHitMarginLeft = 22.5;
constexpr TimeInterval kPinResizeGrabberLookDuration = 0.3;
// The one style for which the side switcher's grabber is made fully transparent instead of being
// coloured.
constexpr std::int64_t kHiddenGrabberStyle = 2;
constexpr long kHighGraphicsQuality = 100;

// A view's own flag says nothing about its ancestors, so the whole superview chain is walked; one
// hidden ancestor is enough to hide the view.
bool isHiddenOrHasHiddenAncestor(const TKView& view) {
    if (view.isHidden()) {
        return true;
    }
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->isHidden()) {
            return true;
        }
    }
    return false;
}

// An opaque grey whose compositing filter decides how it blends with what is behind it.
std::shared_ptr<TKView> tintView(double white, const std::string& compositingFilter) {
    auto view = std::make_shared<TKView>();
    view->setBackgroundColor(TKColor::withWhiteAlpha(white, 1));
    view->layer()->setCompositingFilter(compositingFilter);
    return view;
}

// The side switcher, whose grabber the adornments show.
const KSMultitaskingWorkspaceProvider& sideSwitcher() {
    // The main workspace and its multitasking provider must exist by now. The callers come here
    // only when making a side switcher grabber or once they hold one.
    return *KSShellServices::current().workspace().mainWorkspace()->providers().multitasking;
}

} // namespace

// --- KSSceneDimmingView

void KSSceneDimmingView::setDimmingLevel(std::int64_t level) {
    _dimmingLevel = level;
    // Levels 1 and 2 share one dark colour at alpha 0.5 and 0.75. An unknown level shows up as
    // opaque magenta instead of passing unnoticed. The view's own alpha is left alone here.
    switch (level) {
    case 0:
        setBackgroundColor(TKColor::clearColor());
        break;
    case 1:
    case 2:
        setBackgroundColor(
            TKColor::withRedGreenBlueAlpha(7.0 / 255, 11.0 / 255, 17.0 / 255, level == 1 ? 0.5 : 0.75));
        break;
    default:
        setBackgroundColor(TKColor::withRedGreenBlueAlpha(1, 0, 1, 1));
        break;
    }
}

// --- KSLayoutElementPinResizeGrabberVibrantView

std::shared_ptr<KSLayoutElementPinResizeGrabberVibrantView>
KSLayoutElementPinResizeGrabberVibrantView::make(const Rect& frame) {
    auto view = std::make_shared<KSLayoutElementPinResizeGrabberVibrantView>(frame);
    // The radius is set on a copy, so the settings object that was looked up stays as it was.
    auto settings =
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur)->copy();
    settings->blurRadius = kBlurRadius;
    view->_blurView = std::make_shared<TKBackdropView>();
    view->_blurView->transitionToSettings(settings);
    // Added from back to front: the blur first, then the two tints that blend over it.
    view->addSubview(view->_blurView);
    view->_colorDodgeView = tintView(0.25, TKCompositingFilterColorDodge);
    view->addSubview(view->_colorDodgeView);
    view->_plusLView = tintView(0.22, TKCompositingFilterPlusLighter);
    view->addSubview(view->_plusLView);
    view->layer()->setAllowsGroupOpacity(false);
    view->layer()->setCornerRadius(2);
    view->setClipsToBounds(true);
    view->setNeedsLayout();
    return view;
}

void KSLayoutElementPinResizeGrabberVibrantView::layoutSubviews() {
    TKView::layoutSubviews();
    // The negative inset makes the blur larger than the view on all sides; the clipping set in
    // make cuts off the overhang.
    _blurView->setFrame(bounds().insetBy(-kBlurOutset, -kBlurOutset));
    _colorDodgeView->setFrame(bounds());
    _plusLView->setFrame(bounds());
}

// --- KSLayoutElementPinResizeGrabberView

KSLayoutElementPinResizeGrabberView::KSLayoutElementPinResizeGrabberView(Key)
    : TKView(Rect::make(0, 0, kWidth, kHeight)) {}

// The solid look is built at once, the vibrant one only when first asked for. layoutSubviews uses
// _solidView without a check, so instances have to come from here.
std::shared_ptr<KSLayoutElementPinResizeGrabberView> KSLayoutElementPinResizeGrabberView::make() {
    auto view = std::make_shared<KSLayoutElementPinResizeGrabberView>(Key{});
    view->_solidView = std::make_shared<TKView>(view->bounds());
    view->_solidView->layer()->setCornerRadius(2);
    view->_solidView->setClipsToBounds(true);
    view->_solidView->setBackgroundColor(TKColor::withWhiteAlpha(0.67, 1));
    view->addSubview(view->_solidView);
    view->setUserInteractionEnabled(true);
    return view;
}

void KSLayoutElementPinResizeGrabberView::_createVibrantVersionIfNeeded() {
    if (_vibrantView) {
        return;
    }
    _vibrantView = KSLayoutElementPinResizeGrabberVibrantView::make(bounds());
    addSubview(_vibrantView);
    setNeedsLayout();
}

void KSLayoutElementPinResizeGrabberView::setVibrant(bool vibrant) {
    if (_vibrant == vibrant) {
        return;
    }
    _vibrant = vibrant;
    if (vibrant) {
        _createVibrantVersionIfNeeded();
    }
    // The vibrant view exists by now in either direction: the first change away from the initial
    // look creates it, and it is kept for later switches.
    const std::shared_ptr<TKView> incoming = vibrant ? _vibrantView : _solidView;
    const std::shared_ptr<TKView> outgoing = vibrant ? _solidView : _vibrantView;
    incoming->setAlpha(0);
    bringSubviewToFront(incoming);
    // The incoming look fades in over the full 0.3 seconds while the outgoing one starts to fade
    // only at 0.15 seconds. The overlap keeps the grabber from vanishing halfway through the
    // change.
    TKView::animateKeyframesWithDurationDelayOptionsAnimationsCompletion(
        kPinResizeGrabberLookDuration, 0, {},
        [incoming, outgoing] {
            TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(
                0, 1, [incoming] { incoming->setAlpha(1); });
            TKView::addKeyframeWithRelativeStartTimeRelativeDurationAnimations(0.5, 0.5, [outgoing] {
                if (outgoing) {
                    outgoing->setAlpha(0);
                }
            });
        },
        nullptr);
    setNeedsDisplay();
}

void KSLayoutElementPinResizeGrabberView::layoutSubviews() {
    TKView::layoutSubviews();
    _solidView->setFrame(bounds());
    if (_vibrantView) {
        _vibrantView->setFrame(bounds());
    }
}

// --- KSLayoutElementAdornmentView

KSLayoutElementAdornmentView::KSLayoutElementAdornmentView(Key, const Rect& frame) : TKView(frame) {}

// Starts in style 0, not pressed. The backdrop overlay is used only at graphics quality 100 and
// with enhanced background contrast off; missing accessibility settings count as off. sizeToFit
// matters beyond this method, because layoutSubviews keeps the grabber's size and only positions
// it.
std::shared_ptr<KSUIChevronView> KSLayoutElementAdornmentView::sideSwitcherGrabberView() {
    auto grabber =
        std::make_shared<KSUIChevronView>(sideSwitcher().grabberColor(0, false));
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    const bool overlays = KSGraphicsQuality() == kHighGraphicsQuality &&
                          !(accessibility && accessibility->isEnhanceBackgroundContrastEnabled());
    grabber->_setDrawsAsBackdropOverlayWithBlendMode(overlays ? TKBackdropOverlayPlusLighter
                                                              : TKBackdropOverlayNone);
    grabber->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin);
    grabber->sizeToFit();
    grabber->setState(0);
    return grabber;
}

std::shared_ptr<KSLayoutElementAdornmentView> KSLayoutElementAdornmentView::make(const Rect& frame) {
    auto view = std::make_shared<KSLayoutElementAdornmentView>(Key{}, frame);
    // The dimming view comes first, because didAddSubview brings it back to the front for each
    // grabber added later.
    view->_dimmingView = std::make_shared<KSSceneDimmingView>(frame);
    view->addSubview(view->_dimmingView);
    view->setDimmingLevel(0);
    const auto platform = KSShellServices::current().applications().platformController();
    // Other devices get the dimming view alone; both grabber pointers stay null and the grabber
    // methods then do nothing.
    if (!platform->isTrellisDevice()) {
        return view;
    }
    if (KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->trellisSettings()
            ->enablePinningSideApps()) {
        view->_pinResizeGrabberView = KSLayoutElementPinResizeGrabberView::make();
        // Starts invisible, and hitTestWithEvent ignores it until
        // setWantsPinResizeGrabberWithPercent gives it some alpha.
        view->_pinResizeGrabberView->setAlpha(0);
        view->addSubview(view->_pinResizeGrabberView);
    }
    view->_sideSwitcherGrabberView = sideSwitcherGrabberView();
    view->addSubview(view->_sideSwitcherGrabberView);
    view->_updateGrabberColorAndVisibility();
    return view;
}

void KSLayoutElementAdornmentView::setSideSwitcherGrabberStyle(std::int64_t style) {
    if (style != _sideSwitcherGrabberStyle) {
        _sideSwitcherGrabberStyle = style;
        _updateGrabberColorAndVisibility();
    }
}

void KSLayoutElementAdornmentView::setSideSwitcherGrabberPressed(bool pressed) {
    if (pressed != _sideSwitcherGrabberPressed) {
        _sideSwitcherGrabberPressed = pressed;
        _updateGrabberColorAndVisibility();
    }
}

void KSLayoutElementAdornmentView::_updateGrabberColorAndVisibility() {
    if (!_sideSwitcherGrabberView) {
        return;
    }
    // The hidden style leaves colour and blend mode as they were. Changing to another style comes
    // through here again and sets alpha, colour and blend mode together, so nothing stale is
    // shown.
    if (_sideSwitcherGrabberStyle == kHiddenGrabberStyle) {
        _sideSwitcherGrabberView->setAlpha(0);
        return;
    }
    _sideSwitcherGrabberView->setAlpha(1);
    const KSMultitaskingWorkspaceProvider& multitasking = sideSwitcher();
    _sideSwitcherGrabberView->setColor(
        multitasking.grabberColor(_sideSwitcherGrabberStyle, _sideSwitcherGrabberPressed));
    _sideSwitcherGrabberView->_setDrawsAsBackdropOverlayWithBlendMode(
        multitasking.grabberBlendMode(_sideSwitcherGrabberStyle, _sideSwitcherGrabberPressed));
}

void KSLayoutElementAdornmentView::didMoveToSuperview() {
    TKView::didMoveToSuperview();
    _updateGrabberColorAndVisibility();
}

bool KSLayoutElementAdornmentView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    // Adds zPosition to the properties that animate by default.
    return key == "zPosition" || TKViewAnimatesPropertyByDefault(key);
}

void KSLayoutElementAdornmentView::setDimmingLevelWithPercent(std::int64_t level, double percent) {
    _dimmingLevel = level;
    // The percentage is the overlay's alpha and multiplies the alpha of the level's colour: level
    // 2 at 0.5 darkens with 0.75 * 0.5 = 0.375.
    _dimmingView->setAlpha(percent);
    _dimmingView->setDimmingLevel(level);
}

void KSLayoutElementAdornmentView::setWantsPinResizeGrabberWithPercent(bool wants, double percent) {
    if (_pinResizeGrabberView) {
        _pinResizeGrabberView->setAlpha(wants ? percent : 0);
    }
}

Rect KSLayoutElementAdornmentView::pinResizeGrabberFrame() const {
    // An empty rectangle stands for no grabber, so callers that need to tell the cases apart must
    // check the pointer, as pointInsideWithEvent does.
    return _pinResizeGrabberView ? _pinResizeGrabberView->frame() : Rect{};
}

void KSLayoutElementAdornmentView::setPinResizeGrabberHorizontalOffset(double offset) {
    if (_pinResizeGrabberHorizontalOffset != offset) {
        _pinResizeGrabberHorizontalOffset = offset;
        setNeedsLayout();
    }
}

void KSLayoutElementAdornmentView::setPinResizeGrabberVerticalOffset(double offset) {
    if (_pinResizeGrabberVerticalOffset != offset) {
        _pinResizeGrabberVerticalOffset = offset;
        setNeedsLayout();
    }
}

// For a 6 by 36 grabber at x = -9, the area runs from -31.5 to 12 and is 43.5 wide and 96 high. It
// therefore reaches 12 points into the element as well as outside it.
Rect KSLayoutElementAdornmentView::_pinResizeGrabberHitTestFrame() const {
    const Rect frame = pinResizeGrabberFrame();
    return Rect::make(frame.minX() - kPinResizeGrabberHitMarginLeft,
                      frame.minY() - kPinResizeGrabberHitMarginVertical,
                      frame.width() + kPinResizeGrabberHitMarginLeft + kPinResizeGrabberHitMarginRight,
                      frame.height() + 2 * kPinResizeGrabberHitMarginVertical);
}

void KSLayoutElementAdornmentView::layoutSubviews() {
    const Rect bounds = this->bounds();
    const double scale = TKScreen::mainScreen()->scale();
    // Take an 800 high element, a vertical offset of 300 and a 6 by 36 grabber. Left to right, x
    // is 0 - 3 - 6 = -9 and y is (800 - 300 - 36) / 2 = 232, the middle of the upper 500 points.
    // Reversed, y is (800 + 300 - 36) / 2 - 300 = 232 too, and x is the right edge plus 3. A
    // positive horizontal offset moves the grabber inwards in both cases.
    if (_pinResizeGrabberView) {
        const Size size = _pinResizeGrabberView->frame().size;
        const double horizontal = _pinResizeGrabberHorizontalOffset;
        const double vertical = _pinResizeGrabberVerticalOffset;
        // Centred in the element's height above the keyboard, just outside its leading edge.
        const Point origin =
            _shouldReverseLayoutDirection()
                ? Point{bounds.maxX() + kPinResizeGrabberGap - horizontal,
                        FloorToScale((bounds.height() + vertical - size.height) / 2, scale) - vertical}
                : Point{bounds.minX() - kPinResizeGrabberGap - size.width + horizontal,
                        FloorToScale((bounds.height() - vertical - size.height) / 2, scale)};
        _pinResizeGrabberView->setFrame({origin, size});
        sendSubviewToBack(_pinResizeGrabberView);
    }
    if (_sideSwitcherGrabberView) {
        // Centred in the status bar's band at the top edge.
        const Size size = _sideSwitcherGrabberView->bounds().size;
        // With a band 400 wide and 24 high, a 36 by 10 grabber lands at x = 200 - 18 = 182 and y =
        // 12 - 5 = 7. The portrait height is used whatever the orientation.
        const Rect band = Rect::make(
            0, 0, bounds.width(), TKStatusBar::heightForStyleOrientation(0, TKInterfaceOrientation::Portrait));
        _sideSwitcherGrabberView->setFrame(
            {SWPointRoundForScale({band.midX() - size.width / 2, band.midY() - size.height / 2}, scale), size});
        bringSubviewToFront(_sideSwitcherGrabberView);
    }
    _dimmingView->setFrame(bounds);
    // Has to come after the grabber's move to the front, so that the final order is resize
    // grabber, side switcher grabber, dimming view.
    bringSubviewToFront(_dimmingView);
}

void KSLayoutElementAdornmentView::didAddSubview(const std::shared_ptr<TKView>& subview) {
    TKView::didAddSubview(subview);
    // The overlay stays above anything added later.
    if (_dimmingView && subview != _dimmingView) {
        bringSubviewToFront(_dimmingView);
    }
}

std::shared_ptr<TKView>
KSLayoutElementAdornmentView::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    // There is no early exit, so a later subview's hit replaces an earlier one. With no hit the
    // result is null rather than this view, which lets touches on the empty area pass to what lies
    // beneath.
    std::shared_ptr<TKView> hit;
    if (isHidden() || !isUserInteractionEnabled()) {
        return hit;
    }
    for (const auto& subview : subviews()) {
        if (subview == _pinResizeGrabberView) {
            // The grabber is tested against its widened area in this view's coordinates instead of
            // being asked itself. That skips its own checks, so transparency and hidden ancestors
            // are tested here.
            if (_pinResizeGrabberHitTestFrame().containsPoint(point) &&
                std::fabs(subview->alpha()) >= FLT_EPSILON && !isHiddenOrHasHiddenAncestor(*subview)) {
                hit = subview;
            }
        } else if (auto subviewHit = subview->hitTestWithEvent(
                       subview->convertPointFromView(point, sharedFromThis<TKView>()), event)) {
            hit = std::move(subviewHit);
        }
    }
    return hit;
}

bool KSLayoutElementAdornmentView::pointInsideWithEvent(const Point& point,
                                                        const std::shared_ptr<TKEvent>& event) {
    for (const auto& subview : subviews()) {
        // Asks the subviews in their own coordinates and leaves out the resize grabber, whose
        // wider area is tested at the end. That area lies partly outside this view's bounds, so a
        // plain bounds test would miss touches there.
        if (subview != _pinResizeGrabberView &&
            subview->pointInsideWithEvent(subview->convertPointFromView(point, sharedFromThis<TKView>()),
                                          event)) {
            return true;
        }
    }
    // The null check matters: without a grabber the frame is empty, but the margins would still
    // turn it into a touch area around the origin.
    return _pinResizeGrabberView && _pinResizeGrabberHitTestFrame().containsPoint(point);
}
