#include "notifications/KSNotificationCenterViewController.h"

#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationCenterScrollToTopView.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "core/Kestrine.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSPagedScrollView.h"
#include "lock/KSLockScreenManager.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKNavigationController.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationListViewController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWillAppearNotification = "KSNotificationCenterWillAppearNotification";
constexpr const char* kDidDisappearNotification = "KSNotificationCenterDidDisappearNotification";
constexpr double kGrabberWhite = 0.52;
constexpr double kTintAlpha = 0.35f;
// The search field's bottom stays this far above the hairline.
constexpr double kSearchFieldGap = 4;
// The rubber band ends this far past the search field's reveal.
constexpr double kRubberbandReach = 100;
// Notifications have faded in at this pull.
constexpr double kNotificationsFullyShownPull = 280;
// The search header sits this much higher at first and eases down.
constexpr double kSearchFieldEntryLead = 12;
constexpr double kHapticTickSpacing = 3;

constexpr TKViewAutoresizing kFlexibleSize = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;

// The destination whose list the sheet shows; none before the shell has one.
std::shared_ptr<KSNotificationCenterDestination> notificationCenterDestination() {
    const auto application = KSApp();
    const auto dispatcher = application ? application->notificationDispatcher() : nullptr;
    return dispatcher ? dispatcher->notificationCenterDestination() : nullptr;
}

std::shared_ptr<TKView> clippingViewWithFrame(const Rect& frame) {
    auto view = std::make_shared<TKView>(frame);
    view->setAutoresizingMask(kFlexibleSize);
    view->setClipsToBounds(true);
    return view;
}

// min + (value - low) × (max - min) / (high - low), kept within min and max.
double scaledValue(double value, double low, double high, double min, double max) {
    if (high == low) {
        return value >= high ? max : min;
    }
    return std::clamp(min + (value - low) * (max - min) / (high - low), std::min(min, max), std::max(min, max));
}

// The centre of bounds `b` moved down by `translation`, on the pixel grid.
Point translatedCenterPoint(const Rect& bounds, double translation) {
    const double scale = TKScreen::mainScreen()->scale();
    return {SWFloatFloorForScale((bounds.size.width - bounds.origin.x) / 2, scale),
            SWFloatFloorForScale((bounds.size.height - bounds.origin.y) / 2 + translation, scale)};
}

// The sheet's root view. Until the sheet is opaque to touches (only the tab
// shows), a touch that meets none of the sheet's content passes through.
class KSNotificationCenterRootView final : public TKView {
public:
    using TKView::TKView;

    void setPassThroughViews(std::vector<std::weak_ptr<TKView>> views) { _passThroughViews = std::move(views); }
    void setHitTestsAsOpaque(bool opaque) { _hitTestsAsOpaque = opaque; }

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override {
        auto hit = TKView::hitTestWithEvent(point, event);
        if (_hitTestsAsOpaque || !hit) {
            return hit;
        }
        const bool backing = hit.get() == this || std::any_of(_passThroughViews.begin(), _passThroughViews.end(),
                                                              [&](const auto& view) { return view.lock() == hit; });
        return backing ? nullptr : hit;
    }

private:
    std::vector<std::weak_ptr<TKView>> _passThroughViews;
    bool _hitTestsAsOpaque = false;
};

} // namespace

KSNotificationCenterViewController::KSNotificationCenterViewController() = default;

KSNotificationCenterViewController::~KSNotificationCenterViewController() = default;

// --- The view hierarchy

void KSNotificationCenterViewController::loadView() {
    auto root = std::make_shared<KSNotificationCenterRootView>(TKScreen::mainScreen()->bounds());
    root->setAutoresizingMask(kFlexibleSize);
    setView(root);
}

void KSNotificationCenterViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    const auto root = view();
    _clippingView = clippingViewWithFrame(root->bounds());
    root->addSubview(_clippingView);
    _containerView = clippingViewWithFrame(_clippingView->bounds());
    _clippingView->addSubview(_containerView);
    _validateBackgroundViewIfNecessary();

    const Size size = _containerView->bounds().size;
    _pageControl = std::make_shared<TKPageControl>(
        Rect{{0, size.height - kBottomStripHeight}, {size.width, kBottomStripHeight}});
    _pageControl->setNumberOfPages(2);
    _pageControl->setUserInteractionEnabled(false);
    _pageControl->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleTopMargin);
    _containerView->addSubview(_pageControl);
    _loadGrabberContentView();

    _contentClippingView = clippingViewWithFrame({{0, 0}, {size.width, size.height - kBottomStripHeight}});
    _containerView->addSubview(_contentClippingView);
    _contentView = clippingViewWithFrame(_containerView->bounds());
    _contentClippingView->addSubview(_contentView);
    _loadNotificationCenterWithSearchViewControllerView();
    _bottomSeparator = KSNotificationSeparatorView::separatorForCurrentState();
    _bottomSeparator->setFrame(
        {{0, size.height - kBottomStripHeight - _bottomSeparator->height()}, {size.width, _bottomSeparator->height()}});
    _bottomSeparator->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleTopMargin);
    _contentView->addSubview(_bottomSeparator);
    _scrollToTopView = std::make_shared<KSNotificationCenterScrollToTopView>(
        Rect{{0, 0}, {size.width, TKStatusBar::kDefaultHeight}});
    _scrollToTopView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleBottomMargin);
    _contentView->addSubview(_scrollToTopView);
    std::static_pointer_cast<KSNotificationCenterRootView>(root)->setPassThroughViews({_clippingView});
    _updateGrabberAndPageControlForMode(_notificationCenterWithSearchViewController->currentMode());
}

void KSNotificationCenterViewController::_loadGrabberContentView() {
    const Size size = _containerView->bounds().size;
    _grabberContentView = std::make_shared<TKView>(
        Rect{{(size.width - kGrabberTabSize.width) / 2, size.height - kBottomStripHeight}, kGrabberTabSize});
    _grabberContentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleTopMargin);
    _grabberContentView->setClipsToBounds(true);
    // Centred in the tab below a 6-point inset, then 2 points up.
    const double top = 6;
    _grabberView = std::make_shared<KSUIChevronView>(colorForElement(kElementGrabber));
    const Size chevron = _grabberView->sizeThatFits({});
    _grabberView->setFrame({{(kGrabberTabSize.width - chevron.width) / 2,
                             top + (kGrabberTabSize.height - top - chevron.height) / 2 - 2},
                            chevron});
    _grabberView->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin);
    _grabberContentView->addSubview(_grabberView);
    // The tab sits in the bottom strip, over the sheet's background.
    _containerView->addSubview(_grabberContentView);
}

void KSNotificationCenterViewController::_loadNotificationCenterWithSearchViewControllerView() {
    const bool made = !_notificationCenterWithSearchViewController;
    if (made) {
        _notificationCenterWithSearchViewController = std::make_shared<KSNotificationCenterWithSearchViewController>();
        const auto self = std::static_pointer_cast<KSNotificationCenterViewController>(shared_from_this());
        _notificationCenterWithSearchViewController->setDelegate(self);
        _notificationCenterWithSearchViewController->setPresentationDelegate(self);
        addChildViewController(_notificationCenterWithSearchViewController);
    }
    const auto hostView = _notificationCenterWithSearchViewController->view();
    hostView->setFrame(_contentView->bounds());
    hostView->setAutoresizingMask(kFlexibleSize);
    _contentView->addSubview(hostView);
    if (made) {
        _notificationCenterWithSearchViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
}

// The chevron stands in for the page control in search, and when there is
// only the notifications page.
void KSNotificationCenterViewController::_updateGrabberAndPageControlForMode(KSSearchEtceteraViewControllerModes mode) {
    const bool chevron =
        mode == KSSearchEtceteraViewControllerModeSearch || !_notificationCenterWithSearchViewController->showPageControl();
    _grabberView->setAlpha(chevron ? 1 : 0);
    _pageControl->setAlpha(chevron ? 0 : 1);
}

// Search entered from a partial pull-down comes in over the sheet, which
// meanwhile goes fully down underneath it; leaving search puts every view back.
void KSNotificationCenterViewController::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    if (!searchIsPresentingOrDismissingForPartialPulldown() || mode != KSSearchEtceteraViewControllerModeSearch) {
        return;
    }
    _resetAdjustedViewPositions();
    const double scale = TKScreen::mainScreen()->scale();
    const double height = SWFloatRoundForScale(_containerFrame().size.height, scale);
    positionContentForTouchAtLocation({0, height});
    _bottomSeparator->setAlpha(0);
    _notificationCenterWithSearchViewController->setSeparatorVisibleAnimated(false, false);
}

void KSNotificationCenterViewController::searchEtceteraViewControllerChangingToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    if (!searchIsPresentingOrDismissingForPartialPulldown()) {
        _updateGrabberAndPageControlForMode(mode);
        return;
    }
    _bottomSeparator->setAlpha(0);
    _grabberContentView->setAlpha(0);
    _notificationCenterWithSearchViewController->setSeparatorVisibleAnimated(false, false);
}

void KSNotificationCenterViewController::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    if (searchIsPresentingOrDismissingForPartialPulldown()) {
        _bottomSeparator->setAlpha(1);
        _grabberContentView->setAlpha(1);
        _notificationCenterWithSearchViewController->view()->setTransform(AffineTransform::identity());
        if (mode != KSSearchEtceteraViewControllerModeSearch) {
            _searchIsPresentedForPartialPulldown = false;
            _searchIsDismissingFromPartialPulldown = false;
        }
    } else {
        _grabberView->setState(-1);
    }
    _updateGrabberAndPageControlForMode(mode);
    if (const auto content = _notificationCenterWithSearchViewController->contentContainerView()) {
        _pageControl->setCurrentPage(static_cast<std::int64_t>(content->_scrollView()->currentPageIndex()));
    }
    // The idle timer's duration follows the mode.
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    if (const auto foyer = lockScreenManager ? lockScreenManager->foyerViewController() : nullptr) {
        foyer->externalBehaviorProviderBehaviorChanged(
            std::dynamic_pointer_cast<KSFoyerExternalBehaviorProviding>(shared_from_this()));
    }
}

void KSNotificationCenterViewController::searchEtceteraViewControllerWillDismissSearchWithReason(
    KSSearchEtceteraMultiplexingViewController&, KSSearchDismissalReason) {
    if (_searchIsPresentedForPartialPulldown) {
        if (const auto delegate = _delegate.lock()) {
            delegate->dismissPartialPulldownQuesaAnimatedCompletion(true, nullptr);
        }
    }
}

KSFoyerIdleTimerDuration KSNotificationCenterViewController::idleTimerDuration() const {
    return _notificationCenterWithSearchViewController &&
                   _notificationCenterWithSearchViewController->currentMode() == KSSearchEtceteraViewControllerModeSearch
               ? KSFoyerIdleTimerDuration::PasscodeEntry
               : KSFoyerIdleTimerDuration::UserAction;
}

// --- Background

std::shared_ptr<TKView> KSNotificationCenterViewController::_newBackgroundView() const {
    const Rect bounds = _containerView->bounds();
    if (!_blursBackground) {
        auto plain = std::make_shared<TKView>(bounds);
        plain->setBackgroundColor(TKColor::withWhiteAlpha(0.2, 1));
        plain->setAutoresizingMask(kFlexibleSize);
        return plain;
    }
    auto backdrop = std::make_shared<TKBackdropView>(bounds);
    backdrop->transitionToSettings(
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur));
    backdrop->setAutoresizingMask(kFlexibleSize);
    return backdrop;
}

std::shared_ptr<TKView> KSNotificationCenterViewController::_newTintView() const {
    if (!tintsBackground()) {
        return nullptr;
    }
    auto tint = std::make_shared<TKView>(_containerView->bounds());
    tint->setBackgroundColor(TKColor::withWhiteAlpha(0, kTintAlpha));
    tint->setAutoresizingMask(kFlexibleSize);
    return tint;
}

void KSNotificationCenterViewController::_insertBackgroundViews() {
    if (_backgroundView) {
        _containerView->insertSubviewAtIndex(_backgroundView, 0);
    }
    if (_tintView) {
        _containerView->insertSubviewAtIndex(_tintView, 1);
    }
}

void KSNotificationCenterViewController::_validateBackgroundViewIfNecessary() {
    if (_backgroundValid) {
        return;
    }
    for (const auto& old : {_backgroundView, _tintView}) {
        if (old) {
            old->removeFromSuperview();
        }
    }
    _backgroundView = _newBackgroundView();
    _tintView = _newTintView();
    if (_showsBackground) {
        _insertBackgroundViews();
    }
    _backgroundValid = true;
}

void KSNotificationCenterViewController::setBlursBackground(bool blurs) {
    if (blurs != _blursBackground) {
        _blursBackground = blurs;
        _backgroundValid = false;
    }
}

void KSNotificationCenterViewController::setShowsBackground(bool shows) {
    if (shows == _showsBackground) {
        return;
    }
    _showsBackground = shows;
    if (!isViewLoaded()) {
        return;
    }
    if (shows) {
        _insertBackgroundViews();
        return;
    }
    for (const auto& view : {_backgroundView, _tintView}) {
        if (view) {
            view->removeFromSuperview();
        }
    }
}

// --- Geometry

long KSNotificationCenterViewController::layoutMode() const {
    const auto root = viewIfLoaded();
    const bool landscape = root && root->bounds().size.width > root->bounds().size.height;
    const bool tablet = TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
    if (landscape) {
        return tablet ? 3 : 1;
    }
    return tablet ? 2 : 0;
}

Rect KSNotificationCenterViewController::grabberContentRect() const {
    const auto root = viewIfLoaded();
    const Size size = root ? root->bounds().size : TKScreen::mainScreen()->bounds().size;
    return {{0, size.height - kBottomStripHeight}, {size.width, kBottomStripHeight}};
}

Rect KSNotificationCenterViewController::contentFrame() const {
    if (!_containerView) {
        return {};
    }
    if (isGrabberLocked()) {
        return _grabberContentView->superview()->convertRectToView(_grabberContentView->frame(), viewIfLoaded());
    }
    return _containerFrame();
}

// --- The pull

Rect KSNotificationCenterViewController::_containerFrame(bool usePresentation) const {
    if (!_containerView) {
        return {};
    }
    Rect frame = _containerView->frame();
    if (usePresentation) {
        if (const auto presentation = _containerView->layer()->presentationLayer()) {
            frame = presentation->frame();
        }
    }
    return _clippingView->convertRectToView(frame, viewIfLoaded());
}

void KSNotificationCenterViewController::_setContainerFrame(const Rect& frame) {
    const Rect inClipping = viewIfLoaded()->convertRectToView(frame, _clippingView);
    if (inClipping.size == _containerView->frame().size) {
        _containerView->setCenter({inClipping.midX(), inClipping.midY()});
    } else {
        _containerView->setFrame(inClipping);
    }
}

void KSNotificationCenterViewController::_setViewHitTestAsOpaque(bool opaque) {
    _viewHitTestsAsOpaque = opaque;
    std::static_pointer_cast<KSNotificationCenterRootView>(view())->setHitTestsAsOpaque(opaque);
}

Rect KSNotificationCenterViewController::_grabberContentViewFrameForDefaultGrabberPresentation() const {
    const double width = _containerView->bounds().size.width;
    return Rect{{(width - kGrabberTabSize.width) / 2, -6}, kGrabberTabSize}.integral();
}

double KSNotificationCenterViewController::_initialStatusBarSearchFieldOffset() const {
    double searchFieldBottom = 0;
    const auto navigation = _notificationCenterWithSearchViewController
                                ? _notificationCenterWithSearchViewController->navigationController()
                                : nullptr;
    if (navigation && navigation->navigationBar()) {
        // In the bar's own superview, which moves with the search header.
        searchFieldBottom = navigation->navigationBar()->frame().maxY();
    }
    return _bottomSeparator->frame().origin.y - searchFieldBottom - kSearchFieldGap;
}

double KSNotificationCenterViewController::_speedupOffsetForNotificationPulldown() const {
    const double reveal = _containerFrame().size.height - _initialStatusBarSearchFieldOffset();
    return (reveal + 4 * (reveal + kRubberbandReach)) / 5;
}

void KSNotificationCenterViewController::_placeGrabberInContainer() {
    if (_grabberContentView->superview() != _containerView) {
        _containerView->insertSubviewBelowSubview(_grabberContentView, _contentClippingView);
    }
    const Rect tab = _grabberContentViewFrameForDefaultGrabberPresentation();
    _grabberContentView->setFrame(
        {{tab.origin.x, _containerView->bounds().size.height - tab.size.height}, tab.size});
}

Rect KSNotificationCenterViewController::positionContentForTouchAtLocation(const Point& location) {
    view();
    const Rect container = _containerFrame();
    const double height = container.size.height;
    if (isGrabberLocked()) {
        // Only the tab comes down, over whatever is on screen.
        if (_grabberContentView->superview() != view()) {
            TKView::performWithoutAnimation([&] {
                Rect tab = _grabberContentViewFrameForDefaultGrabberPresentation();
                tab.origin.y = -tab.size.height;
                _grabberContentView->removeFromSuperview();
                _grabberContentView->setFrame(tab);
                view()->addSubview(_grabberContentView);
                _setContainerFrame({{container.origin.x, -height}, container.size});
                _setViewHitTestAsOpaque(false);
            });
        }
        Rect tab = _grabberContentView->frame();
        tab.origin.y = std::min(std::trunc(std::clamp(location.y, 0.0, kBottomStripHeight) - tab.size.height), 0.0);
        _grabberContentView->setFrame(tab);
        return tab;
    }

    _setViewHitTestAsOpaque(true);
    const auto host = _notificationCenterWithSearchViewController;
    const bool partial = _allowPartialPulldownForCurrentTransition && host &&
                         host->currentMode() != KSSearchEtceteraViewControllerModeSearch;
    const double position = std::clamp(location.y, 0.0, height);
    double y = position - height;
    bool animate = false;
    if (partial) {
        const double reveal = height - _initialStatusBarSearchFieldOffset();
        const double speedup = _speedupOffsetForNotificationPulldown();
        if (SWFloatLessThanOrEqualToFloat(position, reveal)) {
            _gestureNeedsRubberbandSpeedup = true;
        } else if (SWFloatLessThanOrEqualToFloat(position, speedup)) {
            // Past the search field the sheet holds back, then catches up with the finger.
            if (_gestureNeedsRubberbandSpeedup) {
                y = reveal + (speedup - reveal) * (1 - 1 / (0.25 * (position - reveal) / (speedup - reveal) + 1)) -
                    height;
            }
        } else if (SWFloatLessThanOrEqualToFloat(position, reveal + kRubberbandReach)) {
            if (_gestureNeedsRubberbandSpeedup) {
                _gestureNeedsRubberbandSpeedup = false;
                animate = true;
            }
        } else {
            _gestureNeedsRubberbandSpeedup = false;
        }
    }
    y = SWFloatRoundForScale(y, TKScreen::mainScreen()->scale());
    const Rect frame{{container.origin.x, y}, container.size};
    if (animate) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            TKAnimation::kDefaultDuration, 0, 0, [&] { _setContainerFrame(frame); }, nullptr);
    } else {
        _setContainerFrame(frame);
    }
    const Rect tab = _grabberContentViewFrameForDefaultGrabberPresentation();
    if (!_grabberEnabled || SWFloatGreaterThanOrEqualToFloat(frame.maxY(), tab.maxY())) {
        _placeGrabberInContainer();
    }
    if (partial) {
        const auto positionSearch = [&] { _positionSearchRelatedViewsWithTouchLocation(position); };
        if (animate) {
            TKView::animateWithDurationDelayOptionsAnimationsCompletion(TKAnimation::kDefaultDuration, 0, 0,
                                                                        positionSearch, nullptr);
        } else {
            TKView::performWithoutAnimation(positionSearch);
        }
    }
    return frame;
}

void KSNotificationCenterViewController::_positionSearchRelatedViewsWithTouchLocation(double position) {
    const Rect container = _containerFrame();
    const double height = container.size.height;
    const double offset = _initialStatusBarSearchFieldOffset();
    const auto delegate = _delegate.lock();
    double translation;
    if (delegate && delegate->shouldPinViewsForPartialPulldown()) {
        // The header stays at the top of the screen while the sheet comes down.
        translation = std::min(height - position, _maxStatusBarOffsetForPartialPulldown);
        _maxStatusBarOffsetForPartialPulldown = translation;
    } else {
        translation = offset;
        if (_searchFieldNeedsEntryAcceleration) {
            const double eased = scaledValue(position, 0.8 * (height - offset), height - offset, 1, 10);
            translation = offset - kSearchFieldEntryLead * std::log10(11 - eased);
        }
        if (SWFloatGreaterThanOrEqualToFloat(position, height - translation)) {
            // The header would pass the top of the screen: it rests there.
            translation = -container.origin.y;
            _maxStatusBarOffsetForPartialPulldown = translation;
        }
    }
    translation = SWFloatFloorForScale(translation, TKScreen::mainScreen()->scale());
    const auto host = _notificationCenterWithSearchViewController;
    const auto hostView = host->view();
    hostView->setCenter(translatedCenterPoint(hostView->bounds(), translation));
    const double speedup = _speedupOffsetForNotificationPulldown();
    const double fade = scaledValue(position, speedup, kNotificationsFullyShownPull, 0, 1);
    if (host->currentMode() != KSSearchEtceteraViewControllerModeSearch) {
        if (const auto pages = host->notificationAndTodayContainerView()) {
            Rect bounds = pages->bounds();
            const auto navigation = host->navigationController();
            const double barBottom =
                navigation && navigation->navigationBar() ? navigation->navigationBar()->frame().maxY() : 0;
            bounds.origin.y = std::min(bounds.size.height,
                                       std::max(bounds.size.height - (height - (barBottom + translation)), 0.0));
            pages->setBounds(bounds);
            pages->setAlpha(fade);
        }
    }
    _bottomSeparator->setAlpha(fade);
    if (fade == 0) {
        host->setSeparatorVisibleAnimated(false, true);
    }
}

void KSNotificationCenterViewController::_resetAdjustedViewPositions() {
    if (const auto host = _notificationCenterWithSearchViewController) {
        host->view()->setCenter(translatedCenterPoint(host->view()->bounds(), 0));
    }
}

void KSNotificationCenterViewController::abortAnimatedPositionChange() {
    static const std::vector<std::string> kKeys{"position", "bounds"};
    const auto stopAt = [](const std::shared_ptr<TKView>& moving, const std::function<void(const Rect&)>& place) {
        const auto layer = moving->layer();
        const auto presentation = layer->presentationLayer();
        bool removed = false;
        for (const auto& key : kKeys) {
            if (layer->animationForKey(key)) {
                removed = true;
            }
        }
        if (!removed) {
            return;
        }
        const Rect onScreen = presentation ? presentation->frame() : moving->frame();
        for (const auto& key : kKeys) {
            layer->removeAnimationForKey(key);
        }
        place(onScreen);
    };
    stopAt(_grabberContentView, [this](const Rect& frame) { _grabberContentView->setFrame(frame); });
    stopAt(_containerView, [this](const Rect& frame) {
        _setContainerFrame(_clippingView->convertRectToView(frame, view()));
    });
}

void KSNotificationCenterViewController::prepareForTransition() {
    const auto delegate = _delegate.lock();
    _allowPartialPulldownForCurrentTransition = delegate && delegate->shouldAllowPartialPulldownForCurrentTransition();
    if (!_allowPartialPulldownForCurrentTransition) {
        return;
    }
    _maxStatusBarOffsetForPartialPulldown = _containerView->frame().size.height;
    _bottomSeparator->setAlpha(0);
    _notificationCenterWithSearchViewController->setSeparatorVisibleAnimated(false, false);
    _searchFieldNeedsEntryAcceleration = true;
    _gestureNeedsRubberbandSpeedup = true;
}

void KSNotificationCenterViewController::cleanUpAfterTransition() {
    if (!isViewLoaded()) {
        return;
    }
    _resetAdjustedViewPositions();
    const auto host = _notificationCenterWithSearchViewController;
    host->view()->setTransform(AffineTransform::identity());
    if (host->currentMode() != KSSearchEtceteraViewControllerModeSearch) {
        if (const auto pages = host->notificationAndTodayContainerView()) {
            pages->setTransform(AffineTransform::identity());
            Rect bounds = pages->bounds();
            bounds.origin.y = 0;
            pages->setBounds(bounds);
            pages->setAlpha(1);
        }
    }
    _bottomSeparator->setAlpha(1);
    host->updateClippingLineVisibility();
    _allowPartialPulldownForCurrentTransition = false;
    _searchFieldNeedsEntryAcceleration = false;
    _gestureNeedsRubberbandSpeedup = false;
}

bool KSNotificationCenterViewController::shouldEndGestureWithPresentationWithVelocity(const Point& velocity) const {
    return SWFloatGreaterThanFloat(velocity.y, -5);
}

bool KSNotificationCenterViewController::_velocityIsSufficientToRevealNotificationCenter(const Point& velocity) {
    return SWFloatGreaterThanFloat(std::fabs(velocity.y), kVelocityToRevealNotificationCenter);
}

bool KSNotificationCenterViewController::shouldPresentQuesaFromCurrentPositionWithVelocity(const Point& velocity) const {
    if (!_allowPartialPulldownForCurrentTransition || _velocityIsSufficientToRevealNotificationCenter(velocity) ||
        isGrabberLocked() || !_notificationCenterWithSearchViewController ||
        _notificationCenterWithSearchViewController->currentMode() == KSSearchEtceteraViewControllerModeSearch) {
        return false;
    }
    return !SWFloatGreaterThanOrEqualToFloat(_currentDragPosition(), _speedupOffsetForNotificationPulldown());
}

double KSNotificationCenterViewController::minimumTranslationToEndGestureWithReveal() const {
    if (!_allowPartialPulldownForCurrentTransition) {
        return kMinimumTranslationToEndGesture;
    }
    return _containerFrame().size.height - _initialStatusBarSearchFieldOffset();
}

bool KSNotificationCenterViewController::shouldPlayFeedbackForNewTouchLocationVelocity(const Point& location,
                                                                                    const Point& velocity) {
    if (!_allowPartialPulldownForCurrentTransition || isGrabberLocked()) {
        return false;
    }
    const double old = _currentDragPosition();
    if (SWFloatEqualToFloat(old, location.y) ||
        SWFloatLessThanFloat(std::fabs(location.y - _lastHapticFeedbackPlayedPosition), kHapticTickSpacing)) {
        return false;
    }
    _lastHapticFeedbackPlayedPosition = 0;
    if (_velocityIsSufficientToRevealNotificationCenter(velocity) || SWFloatLessThanOrEqualToFloat(velocity.y, 0) ||
        !_searchFieldNeedsEntryAcceleration) {
        return false;
    }
    const double target = minimumTranslationToEndGestureWithReveal();
    if (SWFloatLessThanOrEqualToFloat(std::min(old, location.y), target) &&
        SWFloatLessThanOrEqualToFloat(target, std::max(old, location.y))) {
        _lastHapticFeedbackPlayedPosition = location.y;
        return true;
    }
    return false;
}

void KSNotificationCenterViewController::presentPartialPulldownQuesaAnimatedCompletion(bool animated,
                                                                                     std::function<void()> completion) {
    _searchIsPresentedForPartialPulldown = true;
    _notificationCenterWithSearchViewController->enterQuesaAnimatedFromPartialPulldownCompletion(
        animated, true, [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void KSNotificationCenterViewController::dismissPartialPulldownQuesaAnimatedCompletion(bool animated,
                                                                                     std::function<void()> completion) {
    if (!_searchIsPresentedForPartialPulldown) {
        return;
    }
    _searchIsPresentedForPartialPulldown = false;
    _searchIsDismissingFromPartialPulldown = true;
    _notificationCenterWithSearchViewController->exitQuesaAnimatedCompletion(
        animated, [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void KSNotificationCenterViewController::presentSearchForHardwareKeyboardWithCompletion(
    std::function<void()> completion) {
    _notificationCenterWithSearchViewController->enterQuesaAnimatedFromPartialPulldownCompletion(
        true, false, [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

EdgeInsets KSNotificationCenterViewController::clippingInsets() const {
    if (!_clippingView) {
        return {};
    }
    const Rect bounds = viewIfLoaded()->bounds();
    const Rect frame = _clippingView->frame();
    return {frame.minY(), frame.minX(), bounds.size.height - frame.maxY(), bounds.size.width - frame.maxX()};
}

void KSNotificationCenterViewController::setClippingInsets(const EdgeInsets& insets) {
    view();
    const EdgeInsets current = clippingInsets();
    if (insets.top == current.top && insets.left == current.left && insets.bottom == current.bottom &&
        insets.right == current.right) {
        return;
    }
    // The sheet keeps its place on screen while its clipping moves.
    const Rect sheetOnScreen = _clippingView->convertRectToView(_containerView->frame(), view());
    _clippingView->setAutoresizesSubviews(false);
    const Rect bounds = view()->bounds();
    _clippingView->setFrame({{bounds.origin.x + insets.left, bounds.origin.y + insets.top},
                             {bounds.size.width - insets.left - insets.right,
                              bounds.size.height - insets.top - insets.bottom}});
    _containerView->setFrame(view()->convertRectToView(sheetOnScreen, _clippingView));
    _clippingView->setAutoresizesSubviews(true);
}

std::shared_ptr<const TKColor> KSNotificationCenterViewController::colorForElement(long element) const {
    if (element == kElementGrabber) {
        return TKColor::withWhiteAlpha(kGrabberWhite, 1);
    }
    return nullptr;
}

// --- Grabber

void KSNotificationCenterViewController::setGrabberViewEnabled(bool enabled) {
    if (enabled == _grabberEnabled) {
        return;
    }
    _grabberEnabled = enabled;
    _grabberLockEngaged = enabled;
}

// --- The list

bool KSNotificationCenterViewController::shouldAllowInteractiveDismissal() const {
    const auto destination = notificationCenterDestination();
    if (destination && destination->notificationListViewController()->presentedViewController()) {
        return false;
    }
    const auto shared = KSSearchEtceteraIsolatedViewController::sharedInstanceIfExists();
    return !shared || !shared->presentedViewController();
}

void KSNotificationCenterViewController::prepareLayoutForDefaultPresentation() {
    if (_notificationCenterWithSearchViewController) {
        _notificationCenterWithSearchViewController->view()->layoutIfNeeded();
    }
}

// --- Appearance, forwarded to the list by hand

void KSNotificationCenterViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _notificationCenterWithSearchViewController->beginAppearanceTransitionAnimated(true, true);
    if (const auto content = _notificationCenterWithSearchViewController->contentContainerView()) {
        _pageControl->setCurrentPage(static_cast<std::int64_t>(content->_scrollView()->currentPageIndex()));
    }
    _validateBackgroundViewIfNecessary();
    _setFoyerRegistration(true);
    NotificationCenter::defaultCenter()->post(kWillAppearNotification);
}

void KSNotificationCenterViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    _notificationCenterWithSearchViewController->endAppearanceTransition();
}

void KSNotificationCenterViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    _notificationCenterWithSearchViewController->beginAppearanceTransitionAnimated(false, true);
}

void KSNotificationCenterViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    _notificationCenterWithSearchViewController->endAppearanceTransition();
    if (const auto destination = notificationCenterDestination()) {
        destination->notificationListViewController()->dismissModalFullScreenAnimated(false);
    }
    _setFoyerRegistration(false);
    _searchIsPresentedForPartialPulldown = false;
    _searchIsDismissingFromPartialPulldown = false;
    NotificationCenter::defaultCenter()->post(kDidDisappearNotification);
}

void KSNotificationCenterViewController::_setFoyerRegistration(bool registered) {
    const auto lockScreenManager = KSLockScreenManager::sharedInstanceIfExists();
    const auto foyer = lockScreenManager ? lockScreenManager->foyerViewController() : nullptr;
    if (!foyer) {
        return;
    }
    const auto self = std::dynamic_pointer_cast<KSFoyerExternalBehaviorProviding>(shared_from_this());
    if (registered) {
        foyer->registerExternalBehaviorProvider(self);
    } else {
        foyer->unregisterExternalBehaviorProvider(self);
    }
}
