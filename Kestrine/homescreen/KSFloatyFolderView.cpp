/*
 * Shows an open folder as a title above one rounded box with the icon lists in it or, on large
 * phones in landscape, as a separate background for each list. The two convert functions rebuild
 * the view tree and flip _displayingMultipleIconLists, which layout, hit testing and fading branch
 * on. With several pages the scaling view wraps the current page's background, and
 * _scalingViewPageIndex records which page that is, so it has to be moved along before a
 * transition or a loan. Reachability moves the box and the title by one shared offset, which
 * layout adds again while the mode lasts.
 */
#include "homescreen/KSFloatyFolderView.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSFolderBackgroundView.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconView.h"
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The folder's pages stay still while reachability moves the box.
constexpr const char* kReachabilityReason = "KSFloatyFolderReachabilityReason";

// Lowered on large phones: in landscape, and in any other orientation.
constexpr double kLargePhoneLandscapeBoxDrop = 21.666666666666668;
constexpr double kLargePhoneBoxDrop = 4.666666666666667;
// The title's box on large phones in landscape.
constexpr Size kLargePhoneLandscapeTitleSize{288.6666666666667, 39.333333333333336};

double screenScale() {
    return KSScreenScale();
}
// Rounds to the nearest device pixel: at scale 3, 10.4 points are 31.2 pixels, so the result is 31
// / 3 = 10.333.
double roundToScale(double value) {
    return std::round(value * screenScale()) / screenScale();
}
// Rounds down to a device pixel: at scale 2, 10.9 points are 21.8 pixels, so the result is 21 / 2
// = 10.5.
double floorToScale(double value) {
    return std::floor(value * screenScale()) / screenScale();
}

// The main screen's height held in portrait.
double referenceHeight() {
    // Without a main screen the height counts as 0, so a phone then passes neither size test
    // below.
    const auto screen = TKScreen::mainScreen();
    if (!screen)
        return 0;
    // Taking the longer side gives the same height however the device is held: 414 x 736 and 736 x
    // 414 both give 736.
    const Size size = screen->bounds().size;
    return std::max(size.width, size.height);
}
// The limit is exclusive: 667 is not large, 736 is. A large phone also passes
// isMediumOrLargerPhone, so code that tells the sizes apart has to ask for large first.
bool isLargePhone() {
    return KSSharedDeviceClassIsPhone() && referenceHeight() > 667;
}
bool isMediumOrLargerPhone() {
    return KSSharedDeviceClassIsPhone() && referenceHeight() > 568;
}
bool isPortrait(TKInterfaceOrientation orientation) {
    return orientation == TKInterfaceOrientation::Portrait ||
           orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

} // namespace

// --- KSFloatyFolderBackgroundClipView

KSFloatyFolderBackgroundClipView::KSFloatyFolderBackgroundClipView(const Rect& frame)
    : TKView(frame), _backgroundView(KSFolderBackgroundView::make(Rect{{0, 0}, frame.size})) {
    // The background takes the rounded shape itself. The radius set on this view's own layer
    // further down is what rounds the content clipped by it, such as the scroll view or an icon
    // list.
    const double radius = KSFolderBackgroundView::cornerRadiusToInsetContent();
    _backgroundView->_setContinuousCornerRadius(radius);
    setClipsToBounds(true);
    // At low folder graphics quality only the background is rounded.
    if (KSFHomeScreenFolderGraphicsQuality() >= KSFolderBackgroundView::kRoundedClippingQuality)
        layer()->setCornerRadius(radius);
}

// The background goes in before anything else, so scroll views and icon lists added later lie
// above it.
std::shared_ptr<KSFloatyFolderBackgroundClipView> KSFloatyFolderBackgroundClipView::make(const Rect& frame) {
    auto view = std::make_shared<KSFloatyFolderBackgroundClipView>(frame);
    view->addSubview(view->_backgroundView);
    return view;
}

// The background follows the bounds, so code that places a page only has to set the frame of the
// clip view.
void KSFloatyFolderBackgroundClipView::layoutSubviews() {
    _backgroundView->setFrame(bounds());
}

// --- KSFloatyFolderScrollView

bool KSFloatyFolderScrollView::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>&) {
    // Accepts touches anywhere in the parent and not just in the scroll view's own frame. That
    // frame is shorter than the box by the page control's space, or inset from the folder's sides
    // with several pages, and a swipe starting in those margins should still scroll.
    const auto parent = superview();
    if (!parent)
        return bounds().containsPoint(point);
    return parent->bounds().containsPoint(convertPointToView(point, parent));
}

// --- KSFloatyFolderView

KSFloatyFolderView::KSFloatyFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                                       std::shared_ptr<KSIconViewMap> viewMap)
    : KSFolderView(std::move(folder), orientation, std::move(viewMap)) {}

// Set-up runs after construction because sharedFromThis, needed for the observer and the gestures,
// works only once a shared_ptr owns the view. Create folders through here: a directly constructed
// one has no clip view, gestures or settings.
std::shared_ptr<KSFloatyFolderView> KSFloatyFolderView::make(std::shared_ptr<KSFolder> folder,
                                                             TKInterfaceOrientation orientation,
                                                             std::shared_ptr<KSIconViewMap> viewMap) {
    auto view = std::make_shared<KSFloatyFolderView>(std::move(folder), orientation, std::move(viewMap));
    view->_setUp();
    view->_setUpFloatyFolderView();
    return view;
}

// Nests the scroll view in the clip view and the clip view in the scaling view. The page control
// is a sibling of the clip view and so is not clipped by it, and the title belongs to the folder
// itself, which is why code that moves the box must move the title too.
void KSFloatyFolderView::_setUpFloatyFolderView() {
    _scrollClipView = KSFloatyFolderBackgroundClipView::make(Rect{});
    _scrollClipView->addSubview(scrollView());
    scalingView()->addSubview(_scrollClipView);
    scalingView()->addSubview(pageControl());
    addSubview(titleTextField());
    // Without a prototype controller _folderSettings is not filled in, and _configureGestures then
    // treats pinch to close as off.
    if (const auto prototypes = KSShellServices::current().settings().prototypeController()) {
        _folderSettings = prototypes->rootSettings()->folderSettings();
    }
    if (_folderSettings)
        _folderSettings->addKeyObserverIfPrototyping(sharedFromThis<KSFloatyFolderView>());
    // Has to follow the settings lookup, since the pinch recognizer is made only if pinchToClose
    // is set.
    _configureGestures();
    // A folder created in landscape gets no change from portrait that would convert it, so the
    // conversion is done here.
    if (TKInterfaceOrientationIsLandscape(orientation()) && usesMultipleIconListsInLandscape()) {
        _convertToMultipleIconListsAnimated(false);
    }
}

// The observer is removed by plain pointer, because a shared pointer to this view can no longer be
// obtained during destruction.
KSFloatyFolderView::~KSFloatyFolderView() {
    if (_folderSettings)
        _folderSettings->removeKeyObserver(this);
    // A recognizer may be held elsewhere and outlive the folder, so its delegate link is cut here.
    // The pinch recognizer is null when its setting is off.
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<TKGestureRecognizer>>{
             _tapGesture, _pinchGesture, _longPressGesture}) {
        if (recognizer)
            recognizer->setDelegate(nullptr);
    }
}

std::shared_ptr<TKScrollView> KSFloatyFolderView::_newScrollView() const {
    return std::make_shared<KSFloatyFolderScrollView>();
}

// --- Geometry

Rect KSFloatyFolderView::_pageBackgroundFrameForPageRect(const Rect& pageRect) const {
    // Centers a box of fixed size in the page: a 414 point wide page starting at 0 and a 300 point
    // wide box give x = 207 - 150 = 57.
    const Size size = KSFolderBackgroundView::folderBackgroundSize();
    Rect frame{
        {roundToScale(pageRect.midX() - size.width / 2), roundToScale(pageRect.midY() - size.height / 2)},
        size};
    frame.origin.y = floorToScale(frame.origin.y);
    // The drops are added after rounding. At scale 3 they are whole pixels, 65 in landscape and 14
    // otherwise, so the box stays on the pixel grid.
    if (isLargePhone()) {
        frame.origin.y += TKInterfaceOrientationIsLandscape(orientation()) ? kLargePhoneLandscapeBoxDrop
                                                                           : kLargePhoneBoxDrop;
    }
    // Keeps the box lowered when a layout happens during reachability. Without it the box would
    // jump back up while the title stays down.
    if (_layingOutForReachability) frame.origin.y += _reachabilityYOffset;
    return frame;
}

// Only large phones change the font size with the orientation, which is why _orientationDidChange
// sets it again.
double KSFloatyFolderView::_titleFontSize() const {
    if (KSSharedDeviceClassIsTablet())
        return 48;
    if (isLargePhone())
        return TKInterfaceOrientationIsLandscape(orientation()) ? 24 : 36;
    return isMediumOrLargerPhone() ? 36 : 32;
}

// The title's top measured from the top of the folder view, since that is the title's parent.
// Tablets and large phones depend on the orientation; other phones use one value for both.
double KSFloatyFolderView::_titleVerticalOffsetForOrientation(TKInterfaceOrientation orientation) const {
    const bool portrait = isPortrait(orientation);
    if (KSSharedDeviceClassIsTablet())
        return portrait ? 95.5 : 30;
    if (isLargePhone())
        return portrait ? 89 : 20;
    return isMediumOrLargerPhone() ? 91.5 : 46;
}

// Nudges the base class's offset for the device. Only the tablet value is rounded to pixels; the
// phone amounts are 2 pixels at scale 3 and 1 pixel at scale 2.
double KSFloatyFolderView::_offsetToCenterPageControlInSpaceForPageControl() const {
    const double base = KSFolderView::_offsetToCenterPageControlInSpaceForPageControl();
    if (KSSharedDeviceClassIsTablet())
        return roundToScale(base - 7.5);
    if (isLargePhone())
        return base + 0.6666666666666666;
    return isMediumOrLargerPhone() ? base + 0.5 : base;
}

void KSFloatyFolderView::_layoutSubviews() {
    // With several pages the scroll view spans the folder, otherwise only the box. The strip for
    // the page control comes off the bottom, and the lower limit of 0 keeps a very small area from
    // giving a negative height.
    const Rect area = _displayingMultipleIconLists ? bounds() : scalingView()->bounds();
    Rect pages{area.origin, {area.width(), std::max(area.height() - kPageControlSpace, 0.0)}};
    if (_displayingMultipleIconLists) {
        pages.origin.x += kMultipleListsHorizontalInset;
        pages.size.width = std::max(pages.width() - 2 * kMultipleListsHorizontalInset, 0.0);
        scrollView()->setFrame(pages);
    } else {
        // The clip view needs its frame first: the pages are measured in the scaling view, and the
        // conversion into the clip view on the next line depends on where that view lies.
        _scrollClipView->setFrame(area);
        scrollView()->setFrame(scalingView()->convertRectToView(pages, _scrollClipView));
    }
    // In the single box the scroll view's frame is in the clip view's coordinates, while the
    // control lies in the scaling view. The two agree because the clip view has just been made to
    // fill the scaling view, whose bounds are taken to start at 0.
    const double controlY = scrollView()->frame().maxY() + _offsetToCenterPageControlInSpaceForPageControl();
    pageControl()->setFrame({{area.minX(), controlY}, {area.width(), pageControl()->defaultHeight()}});

    const auto& title = titleTextField();
    const Size fitted = title->sizeThatFits(bounds().size);
    const Rect boxFrame = _frameForScalingView();
    const bool tablet = KSSharedDeviceClassIsTablet();
    Rect titleFrame;
    // Here the title has a fixed size and is centered in the folder instead of following the box:
    // in a 736 point wide folder x = 368 - 144.333 = 223.667, which is pixel 671 at scale 3.
    if (isLargePhone() && TKInterfaceOrientationIsLandscape(orientation())) {
        titleFrame.size = kLargePhoneLandscapeTitleSize;
        titleFrame.origin.x = roundToScale(bounds().midX() - kLargePhoneLandscapeTitleSize.width / 2);
    } else {
        // The width shrinks by twice the inset, so the title stays centered over the box. A phone
        // box at x = 40 with width 300 gives a title from 47 to 333.
        titleFrame.origin.x = boxFrame.minX() + (tablet ? 15 : 7);
        titleFrame.size = {boxFrame.width() - (tablet ? 30 : 14), fitted.height};
    }
    // Adds the same offset as the box gets in _pageBackgroundFrameForPageRect, so the two keep
    // their distance during reachability.
    titleFrame.origin.y = _titleVerticalOffsetForOrientation(orientation()) +
                          (_layingOutForReachability ? _reachabilityYOffset : 0);
    title->setFrame(titleFrame);
}

// --- Reachability

void KSFloatyFolderView::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                       std::function<void()> completion) {
    // A request for the current state still calls the completion, so a waiting caller goes on.
    // Returning here also keeps a second activation from saving the lowered positions as the ones
    // to go back to.
    if (activated == _layingOutForReachability) {
        if (completion) completion();
        return;
    }
    const auto& title = titleTextField();
    const auto& box = scalingView();
    // The weak reference keeps a pending animation from holding the folder alive. The caller's
    // completion runs even if the folder is gone by then.
    const std::weak_ptr<KSFloatyFolderView> weakSelf = sharedFromThis<KSFloatyFolderView>();
    const auto done = [weakSelf, completion] {
        if (const auto self = weakSelf.lock()) self->_setScrollingDisabledForReason(false, kReachabilityReason);
        if (completion) completion();
    };
    // Scrolling stays off until done runs, which lifts the block under the same reason. Both
    // directions rely on this pair.
    _setScrollingDisabledForReason(true, kReachabilityReason);
    if (!activated) {
        // Cleared before the move, so a layout triggered by it computes the normal positions. The
        // box gets back only its saved y and keeps its present x; the title gets back its whole
        // origin.
        _layingOutForReachability = false;
        const Point boxOrigin{box->frame().minX(), _preReachabilityScaleOrigin.y};
        const Point titleOrigin = _preReachabilityTitleOrigin;
        repositionForReachabilityActivatedAnimatedActionsCompletion(
            false, animated,
            [box, title, boxOrigin, titleOrigin] {
                box->setFrame({boxOrigin, box->frame().size});
                title->setFrame({titleOrigin, title->frame().size});
            },
            done);
        return;
    }
    // Placed so that only real activations are counted, neither the way back nor repeated
    // requests.
    AnalyticsAddValueForScalarKey(KSReachabilityShellActivationMetricKey(className()), 1);
    _layingOutForReachability = true;
    // Both origins must be saved before anything moves, because the way back reads them.
    _preReachabilityScaleOrigin = box->frame().origin;
    _preReachabilityTitleOrigin = title->frame().origin;
    const auto window = this->window();
    // The target is a fraction of the window's height, or of the folder's own height outside a
    // window: a height of 736 with a factor of 0.5 gives 368.
    const double targetY =
        (window ? window->bounds().height() : bounds().height()) * KSShellServices::current()
                                                                       .settings().prototypeController()
                                                                       ->rootSettings()
                                                                       ->reachabilitySettings()
                                                                       ->yOffsetFactor();
    // The target is in window coordinates, but a frame's origin is in those of the parent. Box and
    // title can have different parents, so the conversion is done for the view that is being
    // anchored.
    const auto inView = [&window, targetY](const std::shared_ptr<TKView>& view) {
        const auto superview = view->superview();
        return window && superview ? superview->convertPointFromView({0, targetY}, window).y : targetY;
    };
    // One view is anchored at the target and the other moves by the same distance. Large phones
    // anchor the box, other devices the title: a title at 91.5 with a target of 300 gives an
    // offset of 208.5, so a box at 150 goes to 358.5.
    if (isLargePhone()) {
        const double y = inView(box);
        _reachabilityScaleOrigin = {_preReachabilityScaleOrigin.x, y};
        _reachabilityYOffset = y - _preReachabilityScaleOrigin.y;
        _reachabilityTitleOrigin = {_preReachabilityTitleOrigin.x, _preReachabilityTitleOrigin.y + _reachabilityYOffset};
    } else {
        const double y = inView(title);
        _reachabilityTitleOrigin = {_preReachabilityTitleOrigin.x, y};
        _reachabilityYOffset = y - _preReachabilityTitleOrigin.y;
        _reachabilityScaleOrigin = {_preReachabilityScaleOrigin.x, _preReachabilityScaleOrigin.y + _reachabilityYOffset};
    }
    // The block gets copies of the origins, so it does not depend on the members when it runs.
    const Point boxOrigin = _reachabilityScaleOrigin;
    const Point titleOrigin = _reachabilityTitleOrigin;
    repositionForReachabilityActivatedAnimatedActionsCompletion(
        true, animated,
        [box, title, boxOrigin, titleOrigin] {
            box->setFrame({boxOrigin, box->frame().size});
            title->setFrame({titleOrigin, title->frame().size});
        },
        done);
}

void KSFloatyFolderView::_orientationDidChange(TKInterfaceOrientation oldOrientation) {
    // During an animated rotation the conversion is left to didRotateFromInterfaceOrientation.
    // Otherwise it happens only when crossing between portrait and landscape, so turning from one
    // landscape side to the other rebuilds nothing.
    if (usesMultipleIconListsInLandscape() && !_animatingRotation) {
        const bool landscape = TKInterfaceOrientationIsLandscape(orientation());
        if (landscape && !TKInterfaceOrientationIsLandscape(oldOrientation)) {
            _convertToMultipleIconListsAnimated(false);
        } else if (isPortrait(orientation()) && !isPortrait(oldOrientation)) {
            _convertToSingleIconListAnimated(false);
        }
    }
    titleTextField()->setFontSize(_titleFontSize());
    KSFolderView::_orientationDidChange(oldOrientation);
}

bool KSFloatyFolderView::locationCountsAsInsideFolder(const Point& point) const {
    // With several pages the inside is a band as high as the first list and as wide as the folder,
    // so the gaps between pages count as inside too. Without a first list in a parent view there
    // is no band, and no point is inside.
    if (_displayingMultipleIconLists) {
        const auto first = iconListViewAtIndex(0);
        if (!first || !first->superview())
            return false;
        const auto self = std::const_pointer_cast<KSFloatyFolderView>(sharedFromThis<KSFloatyFolderView>());
        const Rect band = first->superview()->convertRectToView(first->frame(), self);
        return point.y >= band.minY() && point.y <= band.maxY() && point.x >= bounds().minX() &&
               point.x <= bounds().maxX();
    }
    // The single box is widened to the left and right but not in height. With a slack of 10, a box
    // from x = 40 to 340 would count from 30 to 350.
    const Rect box = _frameForScalingView();
    const Rect widened{{box.minX() - kInsideFolderHorizontalSlack, box.minY()},
                       {box.width() + 2 * kInsideFolderHorizontalSlack, box.height()}};
    return widened.containsPoint(point);
}

// The center is given in the scaling view's coordinates. An icon that is null or not on the
// current page gives the zero point, which callers cannot tell from a real center at the origin.
Point KSFloatyFolderView::visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<KSIcon>& icon) const {
    const auto list = currentIconListView();
    if (!icon || !list || !list->containsIcon(icon.get()))
        return {};
    return list->convertPointToView(list->centerForIcon(icon.get()), scalingView());
}

// --- Appearance

void KSFloatyFolderView::enumeratePageBackgroundViewsUsingBlock(
    const std::function<void(const std::shared_ptr<KSFloatyFolderBackgroundClipView>&, bool& stop)>& block)
    const {
    // Serves both arrangements: with several pages the clip view pointer is null, and with a
    // single box the list of page backgrounds is empty, so no background is visited twice.
    bool stop = false;
    for (const auto& background : _pageBackgroundViews) {
        block(background, stop);
        if (stop)
            return;
    }
    if (_scrollClipView)
        block(_scrollClipView, stop);
}

// Changes only the background inside the clip view, so the icons beside it keep their alpha.
// Fading whole pages uses the alpha of the clip view instead, and the two do not overwrite each
// other.
void KSFloatyFolderView::setBackgroundAlpha(double alpha) {
    enumeratePageBackgroundViewsUsingBlock(
        [alpha](const auto& background, bool&) { background->backgroundView()->setAlpha(alpha); });
}

// A fraction of 0 shows the parts fully and 1 hides them: 0.25 gives an alpha of 0.75. Title and
// page control are handled by the minification variant, which leaves the background alone.
void KSFloatyFolderView::fadeContentForMagnificationFraction(double fraction) {
    setBackgroundAlpha(1 - fraction);
    fadeContentForMinificationFraction(fraction);
}

void KSFloatyFolderView::fadeContentForMinificationFraction(double fraction) {
    pageControl()->setAlpha(1 - fraction);
    titleTextField()->setAlpha(1 - fraction);
}

void KSFloatyFolderView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    // The argument is moved into the base class and is empty afterwards, so the backgrounds must
    // be given the value read back through legibilitySettings().
    KSFolderView::setLegibilitySettings(std::move(settings));
    enumeratePageBackgroundViewsUsingBlock([this](const auto& background, bool&) {
        background->backgroundView()->setLegibilitySettings(legibilitySettings());
    });
}

void KSFloatyFolderView::setAccessibilityLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    KSFolderView::setAccessibilityLegibilitySettings(std::move(settings));
    pageControl()->setLegibilitySettings(accessibilityLegibilitySettings());
}

void KSFloatyFolderView::willTransitionAnimated(bool animated, const std::shared_ptr<SWUIAnimationFactory>& settings) {
    KSFolderView::willTransitionAnimated(animated, settings);
    // The box has to be at the current page before the fade, which leaves out exactly that page.
    _updateScalingViewLocation();
    // The other pages fade only if the transition takes time. With a duration of 0 they stay as
    // they are.
    if (animated && settings && settings->settings() && settings->settings()->duration() > 0)
        _fadeOtherPageBackgroundsToAlpha(0, 0.15);
}

// Brings the other pages back, whether or not they were faded before. Without animation the
// duration of 0 sets the alpha at once.
void KSFloatyFolderView::didTransitionAnimated(bool animated) {
    KSFolderView::didTransitionAnimated(animated);
    _fadeOtherPageBackgroundsToAlpha(1, animated ? 0.3 : 0);
}

// Does nothing for a single box, which has no other pages. An icon list placed in its page
// background fades along with it.
void KSFloatyFolderView::_fadeOtherPageBackgroundsToAlpha(double alpha, double duration) {
    if (!_displayingMultipleIconLists) return;
    std::vector<std::shared_ptr<KSFloatyFolderBackgroundClipView>> others;
    const auto current = currentIconListView();
    for (const auto& [list, background] : _pageBackgroundViewsForIconListViews) {
        if (list != current) others.push_back(background);
    }
    // The block holds its own list of backgrounds, so pages added or removed later do not affect
    // it.
    const auto change = [others, alpha] {
        for (const auto& background : others)
            background->setAlpha(alpha);
    };
    if (duration > 0) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(duration, 0, 0, change, nullptr);
    } else {
        change();
    }
}

// --- Gestures

void KSFloatyFolderView::_configureGestures() {
    // Runs at set-up and again when pinchToClose changes. Recognizers that exist are kept, so a
    // second call adds no duplicates. The handlers hold the view weakly, because the view owns the
    // recognizers and a strong capture would keep both alive.
    const auto self = sharedFromThis<KSFloatyFolderView>();
    const std::weak_ptr<KSFloatyFolderView> weakSelf = self;
    if (!_tapGesture) {
        _tapGesture =
            std::make_shared<TKTapGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
                const auto view = weakSelf.lock();
                // The location is taken in the scroll view, where _handleOutsideTapAtLocation
                // expects it, since the page backgrounds are placed there.
                if (view && recognizer.state() == TKGestureRecognizerState::Recognized)
                    view->_handleOutsideTapAtLocation(recognizer.locationInView(view->scrollView()));
            });
        _tapGesture->setDelegate(self);
        // A tap that ends reachability is not also one that closes the folder.
        if (const auto& cancelReachability = _tapToCancelReachabilityGestureRecognizer())
            _tapGesture->requireGestureRecognizerToFail(cancelReachability);
        addGestureRecognizer(_tapGesture);
    }
    // The pinch recognizer exists only while the setting is on, so other code can read a null
    // _pinchGesture as the setting being off.
    const bool pinchToClose = _folderSettings && _folderSettings->pinchToClose();
    if (pinchToClose && !_pinchGesture) {
        _pinchGesture =
            std::make_shared<TKPinchGestureRecognizer>(self, [weakSelf](TKGestureRecognizer& recognizer) {
                if (const auto view = weakSelf.lock())
                    view->_handlePinchGesture(recognizer);
            });
        _pinchGesture->setDelegate(self);
        addGestureRecognizer(_pinchGesture);
    } else if (!pinchToClose && _pinchGesture) {
        _pinchGesture->setDelegate(nullptr);
        removeGestureRecognizer(_pinchGesture);
        _pinchGesture = nullptr;
    }
    // This recognizer covers the whole folder, but gestureRecognizerShouldReceiveTouch lets it
    // have only touches on the title.
    if (!_longPressGesture) {
        _longPressGesture =
            std::make_shared<TKLongPressGestureRecognizer>(self, [weakSelf](TKGestureRecognizer&) {
                if (const auto view = weakSelf.lock())
                    view->_handleLongPressGesture();
            });
        _longPressGesture->setMinimumPressDuration(kLongPressDuration);
        _longPressGesture->setDelegate(self);
        addGestureRecognizer(_longPressGesture);
    }
}

void KSFloatyFolderView::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                    const std::string& key) {
    if (key == "pinchToClose")
        _configureGestures();
}

// With several pages, a tap on another page turns to that page. A tap on the current page or
// beside the pages asks the delegate to close the folder, as does a tap that gets here with a
// single box.
void KSFloatyFolderView::_handleOutsideTapAtLocation(const Point& location) {
    if (_displayingMultipleIconLists) {
        // The position in _pageBackgroundViews is used as the page index, so the backgrounds must
        // stay in the order of the icon lists.
        for (std::size_t index = 0; index < _pageBackgroundViews.size(); ++index) {
            const auto& background = _pageBackgroundViews[index];
            // The current background lies inside the scaling view, so its own frame is relative to
            // that view. The scaling view's frame is the one in scroll view coordinates.
            const bool inScalingView = background->superview() == scalingView();
            const Rect frame = inScalingView ? scalingView()->frame() : background->frame();
            if (!frame.containsPoint(location))
                continue;
            if (static_cast<std::int64_t>(index) != currentPageIndex()) {
                setCurrentPageIndexAnimated(static_cast<std::int64_t>(index), true);
                return;
            }
            break;
        }
    }
    // Taps share the delegate call for closing with the pinch and pass null because no pinch is
    // involved.
    if (const auto delegate = this->delegate())
        delegate->folderViewShouldCloseWithPinchGesture(*this, nullptr);
}

void KSFloatyFolderView::_handlePinchGesture(TKGestureRecognizer& recognizer) {
    // Reacting only to the beginning asks the delegate once per pinch, not again for each
    // movement.
    if (recognizer.state() != TKGestureRecognizerState::Began || !_pinchGesture)
        return;
    if (const auto delegate = this->delegate())
        delegate->folderViewShouldCloseWithPinchGesture(*this, _pinchGesture);
}

// Only the delegate is asked; editing does not start here.
void KSFloatyFolderView::_handleLongPressGesture() {
    if (const auto delegate = this->delegate())
        delegate->folderViewShouldBeginEditing(*this);
}

bool KSFloatyFolderView::gestureRecognizerShouldReceiveTouch(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKTouch>& touch) {
    const auto touched = touch ? touch->view() : nullptr;
    if (recognizer == _tapGesture) {
        const auto self = sharedFromThis<KSFloatyFolderView>();
        const Point location = touch->locationInView(self);
        // Uses where the box really is, not its computed place, because with several pages it
        // scrolls along with its page.
        const Rect box = _boxFrame();
        if (box.containsPoint(location))
            return false;
        // During reachability, touches on the status bar area are left to others and must not
        // close the folder.
        if (_layingOutForReachability && _reachabilityStatusBarFrame().containsPoint(location))
            return false;
        // While editing, the space above the box, where the title lies, does not close the folder.
        if (isEditing() && location.y < box.minY())
            return false;
        // Icons outside the box, such as those on a neighboring page, keep their touches, so
        // tapping one does not also turn the page or close the folder.
        return !std::dynamic_pointer_cast<KSIconView>(touched);
    }
    // The long press starts editing from the title, so it is of no use elsewhere or once editing
    // is on.
    if (recognizer == _longPressGesture)
        return touched && touched->isDescendantOfView(titleTextField()) && !isEditing();
    return true;
}

bool KSFloatyFolderView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    // Lets the folder's gestures run beside those attached to the title field itself, but not
    // while editing, when the field's own gestures should work alone.
    return otherRecognizer && otherRecognizer->view() == titleTextField() && !isEditing();
}

// --- The several-page arrangement

bool KSFloatyFolderView::usesMultipleIconListsInLandscape() {
    return isLargePhone();
}

Rect KSFloatyFolderView::_boxFrame() const {
    // While the scaling view is lent out or has no parent, its frame says nothing about the
    // folder, so the computed frame is used.
    const auto parent = scalingView()->superview();
    if (!parent || isScalingViewBorrowed())
        return _frameForScalingView();
    const auto self = std::const_pointer_cast<KSFloatyFolderView>(sharedFromThis<KSFloatyFolderView>());
    return parent->convertRectToView(scalingView()->frame(), self);
}

Rect KSFloatyFolderView::_reachabilityStatusBarFrame() const {
    // The insets are applied in window coordinates, and only then is the result converted to the
    // folder's. The null view in the conversion stands for the window.
    const Rect inWindow = reachabilityStatusBarEdgeInsets().insetRect(TKStatusBar::applicationStatusBar().windowFrame());
    return convertRectFromView(inWindow, nullptr);
}

std::shared_ptr<KSIconListView> KSFloatyFolderView::iconListViewAtPoint(const Point& point) const {
    if (!_displayingMultipleIconLists)
        return KSFolderView::iconListViewAtPoint(point);
    // The point is converted for each list in turn, since the lists lie in different backgrounds.
    // A point in a gap between pages gives null.
    const auto self = std::const_pointer_cast<KSFloatyFolderView>(sharedFromThis<KSFloatyFolderView>());
    for (const auto& list : iconListViews()) {
        if (list->bounds().containsPoint(list->convertPointFromView(point, self)))
            return list;
    }
    return nullptr;
}

void KSFloatyFolderView::_insertPageBackgroundBelowListView(
    const std::shared_ptr<KSFloatyFolderBackgroundClipView>& background,
    const std::shared_ptr<KSIconListView>& listView) {
    // A list directly in the scroll view must stay above its background, or its icons would be
    // covered. A list that lies elsewhere gives no position to go by, so the background is added
    // on top.
    if (listView->superview() == scrollView()) {
        scrollView()->insertSubviewBelowSubview(background, listView);
    } else {
        scrollView()->addSubview(background);
    }
}

void KSFloatyFolderView::_convertToMultipleIconListsAnimated(bool animated) {
    // The scroll view must leave the clip view first: the clip view is reused further down as a
    // page inside the scroll view, and the two would otherwise contain each other. The title is
    // added last and so lies on top.
    addSubview(scrollView());
    addSubview(pageControl());
    addSubview(titleTextField());
    // Clearing the member keeps enumeratePageBackgroundViewsUsingBlock from visiting this view
    // twice once it is also in the page list.
    const auto clip = std::exchange(_scrollClipView, nullptr);
    if (clip)
        clip->removeFromSuperview();
    bool scalingViewPlaced = false;
    std::vector<std::shared_ptr<KSFloatyFolderBackgroundClipView>> added;
    const auto lists = iconListViews();
    for (std::size_t index = 0; index < lists.size(); ++index) {
        const auto& list = lists[index];
        const bool current = static_cast<std::int64_t>(index) == currentPageIndex();
        // The current page keeps the background already on screen and the other pages get new
        // ones. Their empty frames are filled in by _iconListFrameForPageRectAtIndex during
        // layout.
        auto background = current && clip ? clip : KSFloatyFolderBackgroundClipView::make(Rect{});
        _pageBackgroundViews.push_back(background);
        _pageBackgroundViewsForIconListViews[list] = background;
        // The scaling view takes the current page's place in the scroll view, with that page's
        // background inside it and below its icons.
        if (current) {
            scalingView()->addSubview(background);
            if (list->superview() == scrollView()) {
                scrollView()->insertSubviewBelowSubview(scalingView(), list);
            } else {
                scrollView()->addSubview(scalingView());
            }
            _scalingViewPageIndex = static_cast<std::int64_t>(index);
            scalingViewPlaced = true;
        } else {
            _insertPageBackgroundBelowListView(background, list);
            if (animated)
                background->setAlpha(0);
            added.push_back(background);
        }
    }
    // If no list matches the current page, for example because there are none, the scaling view
    // still needs a place in the scroll view. The marker lets _updateIconListContainmentAtIndex
    // give it a page later.
    if (!scalingViewPlaced) {
        scrollView()->addSubview(scalingView());
        _scalingViewPageIndex = kNoScalingViewPage;
    }
    const auto control = pageControl();
    // The page control may have been faded out when the rotation began, so both branches bring it
    // back to 1. Only new backgrounds were started at 0.
    if (animated) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.3, 0, 0,
            [control, added] {
                control->setAlpha(1);
                for (const auto& background : added)
                    background->setAlpha(1);
            },
            nullptr);
    } else {
        control->setAlpha(1);
    }
    _displayingMultipleIconLists = true;
    setNeedsLayout();
}

void KSFloatyFolderView::_convertToSingleIconListAnimated(bool animated) {
    // The current page's background becomes the single box again. Without a current list or a
    // background for it, a new one is made.
    const auto current = currentIconListView();
    const auto found = current ? _pageBackgroundViewsForIconListViews.find(current)
                               : _pageBackgroundViewsForIconListViews.end();
    _scrollClipView = found != _pageBackgroundViewsForIconListViews.end()
                          ? found->second
                          : KSFloatyFolderBackgroundClipView::make(Rect{});
    for (const auto& background : _pageBackgroundViews) {
        if (background != _scrollClipView)
            background->removeFromSuperview();
    }
    // Emptied only after the lookup and the removals above, which read both collections.
    // _scrollClipView keeps the chosen background alive.
    _pageBackgroundViews.clear();
    _pageBackgroundViewsForIconListViews.clear();
    _scalingViewPageIndex = kNoScalingViewPage;
    // The scaling view must leave the scroll view before that view is put into the clip view
    // inside it; otherwise each would contain the other.
    scalingView()->removeFromSuperview();
    scalingView()->addSubview(_scrollClipView);
    scalingView()->addSubview(pageControl());
    _scrollClipView->addSubview(scrollView());
    // This background may have been faded as another page's, so its alpha is set back.
    _scrollClipView->setAlpha(1);
    insertSubviewBelowSubview(scalingView(), titleTextField());
    const auto control = pageControl();
    if (animated) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.3, 0, 0, [control] { control->setAlpha(1); }, nullptr);
    } else {
        control->setAlpha(1);
    }
    _displayingMultipleIconLists = false;
    // The lists go back into the scroll view at the next layout.
    for (const auto& list : iconListViews())
        scrollView()->addSubview(list);
    // The scaling view still has the frame of a page within the scroll view and now needs one
    // within the folder.
    _updateScalingViewFrame();
    setNeedsLayout();
}

void KSFloatyFolderView::_addIconListView(const std::shared_ptr<KSIconListView>& listView) {
    KSFolderView::_addIconListView(listView);
    // Only the several-page arrangement gives lists their own background, and one that already has
    // it must not get a second. The base class goes first, so the new background can be placed
    // below a list it has put in the scroll view.
    if (!_displayingMultipleIconLists || !listView || _pageBackgroundViewsForIconListViews.contains(listView))
        return;
    auto background = KSFloatyFolderBackgroundClipView::make(Rect{});
    _pageBackgroundViews.push_back(background);
    _pageBackgroundViewsForIconListViews[listView] = background;
    _insertPageBackgroundBelowListView(background, listView);
}

void KSFloatyFolderView::_removeIconListView(const std::shared_ptr<KSIconListView>& listView) {
    // A list without a background, as in the single box, goes straight to the base class.
    // Otherwise the map entry is erased last, because the two lines before that still read the
    // background from it.
    if (const auto found = _pageBackgroundViewsForIconListViews.find(listView);
        found != _pageBackgroundViewsForIconListViews.end()) {
        found->second->removeFromSuperview();
        std::erase(_pageBackgroundViews, found->second);
        _pageBackgroundViewsForIconListViews.erase(found);
    }
    KSFolderView::_removeIconListView(listView);
}

// Besides returning the list's frame, this places the page's background, so it has to run for each
// page in a layout. With a single box it changes nothing and returns the page itself.
Rect KSFloatyFolderView::_iconListFrameForPageRectAtIndex(const Rect& pageRect, std::size_t index) const {
    if (!_displayingMultipleIconLists)
        return pageRect;
    Rect frame = _pageBackgroundFrameForPageRect(pageRect);
    // The background is made higher by the page control's space, and the list gets the height
    // without it. With a space of 30, a 300 point high box becomes 330 and its list stays 300,
    // starting at the background's corner.
    frame.size.height += kPageControlSpace;
    const auto list = iconListViewAtIndex(index);
    const auto found =
        list ? _pageBackgroundViewsForIconListViews.find(list) : _pageBackgroundViewsForIconListViews.end();
    if (found != _pageBackgroundViewsForIconListViews.end()) {
        // On the page with the scaling view, that view takes the place in the scroll view and the
        // background fills it from 0. On other pages the background takes the place directly.
        if (static_cast<std::int64_t>(index) == _scalingViewPageIndex) {
            scalingView()->setFrame(frame);
            found->second->setFrame({{0, 0}, frame.size});
        } else {
            found->second->setFrame(frame);
        }
    }
    return {{0, 0}, {frame.width(), frame.height() - kPageControlSpace}};
}

void KSFloatyFolderView::_updateIconListContainmentAtIndex(const std::shared_ptr<KSIconListView>& listView,
                                                           std::size_t index) {
    // Without a background for the list, which includes the single box, the base class decides
    // where it goes.
    const auto found = _displayingMultipleIconLists ? _pageBackgroundViewsForIconListViews.find(listView)
                                                    : _pageBackgroundViewsForIconListViews.end();
    if (found == _pageBackgroundViewsForIconListViews.end()) {
        KSFolderView::_updateIconListContainmentAtIndex(listView, index);
        return;
    }
    const auto& background = found->second;
    if (listView->superview() != background)
        background->addSubview(listView);
    const bool current = static_cast<std::int64_t>(index) == currentPageIndex();
    // Attaches the scaling view to the current page if it has none yet or if this background lies
    // outside it. Other pages never claim it.
    if (current &&
        (_scalingViewPageIndex == kNoScalingViewPage || background->superview() != scalingView())) {
        scalingView()->addSubview(background);
        _scalingViewPageIndex = static_cast<std::int64_t>(index);
    }
}

void KSFloatyFolderView::_updateScalingViewLocation() {
    if (!_displayingMultipleIconLists || currentPageIndex() == _scalingViewPageIndex)
        return;
    // Hands the old page's background back to the scroll view, so the scaling view is empty before
    // it takes the new page's.
    for (const auto& subview : scalingView()->subviews())
        scrollView()->addSubview(subview);
    // With no page marked, the frame pass treats the pages alike and gives none of them the
    // scaling view's frame. The new index is stored only afterwards; stored earlier, it would make
    // that pass place a scaling view not yet moved.
    _scalingViewPageIndex = kNoScalingViewPage;
    _updateIconListFrames();
    _scalingViewPageIndex = currentPageIndex();
}

void KSFloatyFolderView::_currentPageIndexDidChange() {
    KSFolderView::_currentPageIndexDidChange();
    _updateScalingViewLocation();
}

std::shared_ptr<TKView> KSFloatyFolderView::borrowScalingView() {
    // Has to come before the loan, so the borrower gets the box around the page now showing.
    _updateScalingViewLocation();
    return KSFolderView::borrowScalingView();
}

void KSFloatyFolderView::returnScalingView() {
    KSFolderView::returnScalingView();
    if (!_displayingMultipleIconLists) {
        // Back under the title, where it was made.
        insertSubviewBelowSubview(scalingView(), titleTextField());
        return;
    }
    // Goes to the bottom, so it covers no page. The layout is forced at once, because the borrower
    // may have changed the frame and callers should find the box in place on return.
    scrollView()->insertSubviewAtIndex(scalingView(), 0);
    setNeedsLayout();
    layoutIfNeeded();
}

// Works on the clip views, so a page's icons fade with its background. It sets the values
// directly, without an animation of its own.
void KSFloatyFolderView::_setPageBackgroundsAlphaExceptCurrent(double alpha) {
    const auto current = currentIconListView();
    for (const auto& [list, background] : _pageBackgroundViewsForIconListViews) {
        background->setAlpha(list == current ? 1 : alpha);
    }
}

void KSFloatyFolderView::willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation,
                                                                   double duration) {
    // Set before the base class is called, so an orientation change arriving from there does not
    // convert the arrangement early.
    _animatingRotation = true;
    KSFolderView::willAnimateRotationToInterfaceOrientation(orientation, duration);
    if (!usesMultipleIconListsInLandscape())
        return;
    const std::weak_ptr<KSFloatyFolderView> weakSelf = sharedFromThis<KSFloatyFolderView>();
    // Runs in a later turn of the main queue, by which time the folder may have been closed, hence
    // the weak reference.
    DispatchQueue::main()->async([weakSelf, duration] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->_setPageBackgroundsAlphaExceptCurrent(0);
        const auto control = self->pageControl();
        // The page control is gone after the first third of the rotation: 0.1 seconds of 0.3. It
        // comes back in didRotateFromInterfaceOrientation.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration / 3, 0, 0, [control] { control->setAlpha(0); }, nullptr);
    });
}

void KSFloatyFolderView::didRotateFromInterfaceOrientation(TKInterfaceOrientation oldOrientation) {
    KSFolderView::didRotateFromInterfaceOrientation(oldOrientation);
    if (usesMultipleIconListsInLandscape()) {
        // Compares the new orientation with the arrangement actually shown, not with the old
        // orientation, so an arrangement that already fits is left alone.
        const bool landscape = TKInterfaceOrientationIsLandscape(orientation());
        if (landscape && !_displayingMultipleIconLists) {
            _convertToMultipleIconListsAnimated(true);
        } else if (isPortrait(orientation()) && _displayingMultipleIconLists) {
            _convertToSingleIconListAnimated(true);
        }
    }
    // Clears the flag on any device, so later orientation changes convert directly again. The
    // control fades in even if nothing was converted, as after a turn between the two landscape
    // sides, because it was hidden at the start.
    if (std::exchange(_animatingRotation, false) && usesMultipleIconListsInLandscape()) {
        const auto control = pageControl();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.3, 0, 0, [control] { control->setAlpha(1); }, nullptr);
    }
}
