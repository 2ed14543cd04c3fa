#include "notifications/KSNotificationCenterViewController.h"

#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"

#include "core/Kestrine.h"
#include "cover/KSFoyerViewController.h"
#include "cover/KSPagedScrollView.h"
#include "lock/KSLockScreenManager.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationListViewController.h"

namespace {

constexpr const char* kWillAppearNotification = "KSNotificationCenterWillAppearNotification";
constexpr const char* kDidDisappearNotification = "KSNotificationCenterDidDisappearNotification";
constexpr double kGrabberWhite = 0.52;
constexpr double kTintAlpha = 0.35f;
constexpr Size kChevronSize{36, 5};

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

} // namespace

KSNotificationCenterViewController::KSNotificationCenterViewController() = default;

KSNotificationCenterViewController::~KSNotificationCenterViewController() = default;

// --- The view hierarchy

void KSNotificationCenterViewController::loadView() {
    auto root = std::make_shared<TKView>(TKScreen::mainScreen()->bounds());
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
    _grabberView = std::make_shared<TKView>(
        Rect{{(kGrabberTabSize.width - kChevronSize.width) / 2,
              top + (kGrabberTabSize.height - top - kChevronSize.height) / 2 - 2},
             kChevronSize});
    _grabberView->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin);
    _grabberView->setBackgroundColor(colorForElement(kElementGrabber));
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

void KSNotificationCenterViewController::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    _updateGrabberAndPageControlForMode(mode);
}

void KSNotificationCenterViewController::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    _updateGrabberAndPageControlForMode(mode);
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
    return isGrabberLocked() ? _grabberContentView->frame() : _containerView->frame();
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
