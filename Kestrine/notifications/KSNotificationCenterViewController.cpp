/*
 * Builds the sheet that is pulled down from the top of the screen, moves it by touch and brings
 * search in over it. The views nest as root, clipping view, container and content, and a pull
 * moves the container. A pull runs prepareForTransition, positionContentForTouchAtLocation per
 * touch, then cleanUpAfterTransition, which takes back the offsets given to header and pages.
 * Entering or leaving search runs through the will, changing and did callbacks, which work on the
 * same views and take another route for a partial pull-down. The tab hangs at the sheet's edge,
 * shows alone, or waits over a lent chevron.
 */
#include "notifications/KSNotificationCenterViewController.h"

#include "base/KSGraphicsQuality.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterDestination.h"
#include "notifications/KSNotificationCenterScrollToTopView.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "base/KSPagedScrollView.h"
#include "hardware/KSReachabilityManager.h"
#include "lock/KSLockScreenManager.h"
#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSPresentationHost.h"

#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKNavigationController.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "usernotifications/NCNotificationListViewController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kWillAppearNotification = "KSNotificationCenterWillAppearNotification";
constexpr const char* kDidDisappearNotification = "KSNotificationCenterDidDisappearNotification";
constexpr double kGrabberWhite = 0.52;
// The chevron of the tab shown alone, over the tab's own background.
constexpr double kSoloGrabberWhite = 0.75;
// Two tests rest on this: exactly this quality draws the chevron darker, and only a higher one
// lets the sheet's blur join the named backdrop group.
constexpr long kLowestGraphicsQuality = 10;
constexpr double kTintAlpha = 0.35f;
// The search field's bottom stays this far above the hairline.
constexpr double kSearchFieldGap = 4;
// The rubber band ends this far past the search field's reveal.
constexpr double kRubberbandReach = 100;
// Notifications have faded in at this pull.
constexpr double kNotificationsFullyShownPull = 280;
// The search header sits this much higher at first and eases down.
constexpr double kSearchFieldEntryLead = 12;
// After a tick the finger must be at least this far from the tick's position before another can
// play.
constexpr double kHapticTickSpacing = 3;
// The tab's corners while it shows alone.
constexpr double kSoloGrabberCornerRadius = 6;

constexpr TKViewAutoresizing kFlexibleSize = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;

// The destination whose list the sheet shows; none before the shell has one.
std::shared_ptr<KSNotificationCenterDestination> notificationCenterDestination() {
    // The host and the dispatcher may each be missing, so callers must expect null.
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto dispatcher = host ? host->notificationDispatcher() : nullptr;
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
    // Equal ends would divide by zero, so the range becomes a step there: min below high, max from
    // high on. Otherwise scaledValue(230, 180, 280, 0, 1) gives 0.5, and 300 in place of 230 is
    // held at 1.
    if (high == low) {
        return value >= high ? max : min;
    }
    return std::clamp(min + (value - low) * (max - min) / (high - low), std::min(min, max), std::max(min, max));
}

// The centre of bounds `b` moved down by `translation`, on the pixel grid.
Point translatedCenterPoint(const Rect& bounds, double translation) {
    // For bounds of 320 by 568 at origin zero and a translation of 40 the centre is (160, 324),
    // which puts the view's top at 40. Flooring sends a fraction of a pixel up and to the left.
    const double scale = TKScreen::mainScreen()->scale();
    return {SWFloatFloorForScale((bounds.size.width - bounds.origin.x) / 2, scale),
            SWFloatFloorForScale((bounds.size.height - bounds.origin.y) / 2 + translation, scale)};
}

// The sheet's root view. Until the sheet is opaque to touches (only the tab
// shows), a touch that meets none of the sheet's content passes through.
class KSNotificationCenterRootView final : public TKView {
public:
    using TKView::TKView;

    // Weak pointers, so that the list does not keep the views alive; one that is gone locks to
    // null and matches no hit.
    void setPassThroughViews(std::vector<std::weak_ptr<TKView>> views) { _passThroughViews = std::move(views); }
    void setHitTestsAsOpaque(bool opaque) { _hitTestsAsOpaque = opaque; }
    // Heard before the new width is laid out.
    void setWidthChangeHandler(std::function<void()> handler) { _widthChangeHandler = std::move(handler); }

    void setFrame(const Rect& frame) override {
        // The check must come before the base class stores the frame, since it compares the new
        // width with the bounds still in force.
        _willChangeWidth(frame.size.width);
        TKView::setFrame(frame);
    }
    void setBounds(const Rect& bounds) override {
        _willChangeWidth(bounds.size.width);
        TKView::setBounds(bounds);
    }

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override {
        auto hit = TKView::hitTestWithEvent(point, event);
        // An opaque sheet keeps a touch even on bare background, and a null hit has nothing to
        // filter.
        if (_hitTestsAsOpaque || !hit) {
            return hit;
        }
        // Only the backing views themselves let a touch through. A hit on something inside them,
        // such as the tab, is a different pointer and keeps the touch.
        const bool backing = hit.get() == this || std::any_of(_passThroughViews.begin(), _passThroughViews.end(),
                                                              [&](const auto& view) { return view.lock() == hit; });
        return backing ? nullptr : hit;
    }

private:
    void _willChangeWidth(double width) {
        // A change of height alone, or the same width set again, does not call the handler.
        if (_widthChangeHandler && width != bounds().size.width) {
            _widthChangeHandler();
        }
    }

    std::vector<std::weak_ptr<TKView>> _passThroughViews;
    std::function<void()> _widthChangeHandler;
    bool _hitTestsAsOpaque = false;
};

} // namespace

KSNotificationCenterViewController::KSNotificationCenterViewController() = default;

KSNotificationCenterViewController::~KSNotificationCenterViewController() = default;

// --- The view hierarchy

void KSNotificationCenterViewController::loadView() {
    // The root must stay a KSNotificationCenterRootView: viewDidLoad and _setViewHitTestAsOpaque
    // cast the view to it without a check.
    auto root = std::make_shared<KSNotificationCenterRootView>(TKScreen::mainScreen()->bounds());
    root->setAutoresizingMask(kFlexibleSize);
    setView(root);
}

// Builds the tree from the outside in, since later steps take their sizes from views made earlier.
// The background needs the container, the scroll-to-top view needs the status bar's frame, and the
// mode update near the end needs the chevron, the page control and the embedded controller.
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

    // This view ends above the bottom strip, while the content view inside it keeps the
    // container's full height. Content can thus be laid out to the sheet's bottom without being
    // drawn over the tab or the page control.
    _contentClippingView = clippingViewWithFrame({{0, 0}, {size.width, size.height - kBottomStripHeight}});
    _containerView->addSubview(_contentClippingView);
    _contentView = clippingViewWithFrame(_containerView->bounds());
    _contentClippingView->addSubview(_contentView);
    _loadStatusBar();
    _loadNotificationCenterWithSearchViewControllerView();
    _bottomSeparator = KSNotificationSeparatorView::separatorForCurrentState();
    // The hairline's bottom lies at the container's height less the strip's, which is also where
    // the content is clipped. The flexible top margin keeps it there when the height changes.
    _bottomSeparator->setFrame(
        {{0, size.height - kBottomStripHeight - _bottomSeparator->height()}, {size.width, _bottomSeparator->height()}});
    _bottomSeparator->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleTopMargin);
    _contentView->addSubview(_bottomSeparator);
    _loadSearchBackdropView();
    _scrollToTopView = std::make_shared<KSNotificationCenterScrollToTopView>(_statusBar->frame());
    _scrollToTopView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleBottomMargin);
    _contentView->addSubview(_scrollToTopView);
    const auto rootView = std::static_pointer_cast<KSNotificationCenterRootView>(root);
    // The clipping view covers the root, so without this entry it would be hit in the root's place
    // and hold back touches meant for what is behind the sheet.
    rootView->setPassThroughViews({_clippingView});
    // The closures below are handed to the root view and the notification centre. The weak pointer
    // keeps them from holding the controller alive, and each closure locks it before use.
    const std::weak_ptr<KSNotificationCenterViewController> weakSelf =
        std::static_pointer_cast<KSNotificationCenterViewController>(shared_from_this());
    rootView->setWidthChangeHandler([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_rootViewDidChangeWidth();
        }
    });
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kEnhanceBackgroundContrastStatusDidChangeNotification),
        nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_backgroundContrastDidChange();
            }
        });
    center->addObserver(weakSelf, std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto self = weakSelf.lock()) {
                                self->authenticationStateChanged();
                            }
                        });
    _updateGrabberAndPageControlForMode(_notificationCenterWithSearchViewController->currentMode());
    _makeTapToCancelReachabilityGestureRecognizer();
}

// The sheet's own status bar, at the top of its content.
void KSNotificationCenterViewController::_loadStatusBar() {
    const Rect content = _contentView->bounds();
    _statusBar = std::make_shared<TKStatusBarView>(
        Rect{content.origin, {content.size.width, TKStatusBar::kDefaultHeight}}, true);
    _statusBar->setOrientation(TKStatusBar::applicationStatusBar().statusBarWindow()->orientation());
    _statusBar->requestStyle(kStatusBarStyle);
    _statusBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleBottomMargin);
    _contentView->addSubview(_statusBar);
}

// The blur search shows on, at the back of the content, clear until search shows.
void KSNotificationCenterViewController::_loadSearchBackdropView() {
    auto settings =
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur);
    // With the tints at zero the backdrop adds no shade of its own to the blur.
    settings->grayscaleTintAlpha = 0;
    settings->grayscaleTintLevel = 0;
    settings->colorTintAlpha = 0;
    settings->saturationDeltaFactor = 1;
    _searchBackdropView =
        KSSearchBackdropView::withFrameBackdropViewSettings(_contentClippingView->bounds(), settings);
    _searchBackdropView->setGroupName(KSSearchBackdropView::kDefaultGroupName);
    _searchBackdropView->setUsesTint(false);
    _searchBackdropView->setLowQualityStyle(KSSearchBackdropView::LowQualityNone);
    _searchBackdropView->setAutoresizingMask(kFlexibleSize);
    // The blur is completed now, while the view ends up at alpha 0. Showing search then takes only
    // a change of alpha, with no blur transition to run.
    _searchBackdropView->prepareForTransition();
    _searchBackdropView->completeTransitionToBlurred(true);
    _searchBackdropView->setAlpha(0);
    _contentClippingView->addSubview(_searchBackdropView);
    // It has to lie behind the content view, its sibling here, or the blur would cover the header
    // and the results.
    _contentClippingView->sendSubviewToBack(_searchBackdropView);
}

// Builds the tab as a view of its own, so that it can hang in the container with the sheet or move
// to the root and show alone. For the second case it gets its own background and, if the sheet is
// tinted, its own tint.
void KSNotificationCenterViewController::_loadGrabberContentView() {
    const Size size = _containerView->bounds().size;
    _grabberContentView = std::make_shared<TKView>(
        Rect{{(size.width - kGrabberTabSize.width) / 2, size.height - kBottomStripHeight}, kGrabberTabSize});
    _grabberContentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleTopMargin);
    // The clipping makes the solo tab's corner radius cut the backgrounds inside it too.
    _grabberContentView->setClipsToBounds(true);
    // Its own background shows only while the tab shows alone.
    _grabberBackgroundView = _newBackgroundView();
    _grabberBackgroundView->setFrame(_grabberContentView->bounds());
    _grabberContentView->addSubview(_grabberBackgroundView);
    _grabberTintView = _newTintView();
    if (_grabberTintView) {
        _grabberTintView->setFrame(_grabberContentView->bounds());
        _grabberContentView->addSubview(_grabberTintView);
    }
    _grabberView = _newGrabberView();
    _grabberContentView->addSubview(_grabberView);
    _placeGrabberChevronInTab();
    // _newBackgroundView may have made this call above, but the chevron did not exist then and the
    // call did nothing.
    _darkenGrabberAtLowestGraphicsQuality();
    _configureGrabberForSoloMode(_grabberEnabled);
    // The tab sits in the bottom strip, over the sheet's background.
    _containerView->addSubview(_grabberContentView);
}

void KSNotificationCenterViewController::_placeGrabberChevronInTab() {
    const double top = 6;
    const Size tab = _grabberContentView->bounds().size;
    const Size chevron = _grabberView->sizeThatFits({});
    // The chevron is centred in what lies below the tab's top 6 points and then raised by 2. In a
    // tab of 100 by 30, a chevron of 36 by 12 lands at x 32 and y 6 + 6 - 2 = 10.
    // _grabberContentViewFrameForRegisteredGrabber builds on this y.
    _grabberView->setFrame({{(tab.width - chevron.width) / 2, top + (tab.height - top - chevron.height) / 2 - 2},
                            chevron});
}

std::shared_ptr<KSUIChevronView> KSNotificationCenterViewController::_newGrabberView() const {
    auto chevron = std::make_shared<KSUIChevronView>(colorForElement(kElementGrabber));
    // Over the full blur the chevron lightens what lies behind it, unless
    // the contrast is enhanced: as the hairline does.
    const bool lightens =
        KSNotificationSeparatorView::separatorViewModeForCurrentState() == KSNotificationSeparatorView::kModeBlendedOverBackdrop;
    chevron->_setDrawsAsBackdropOverlayWithBlendMode(lightens ? TKBackdropOverlayPlusLighter
                                                              : TKBackdropOverlayNone);
    chevron->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin |
                                 TKViewAutoresizingFlexibleRightMargin);
    chevron->setAlpha(1);
    chevron->sizeToFit();
    chevron->setState(0);
    return chevron;
}

// A new chevron for the new contrast, in the old one's place and state.
void KSNotificationCenterViewController::_updateContrastSettingsForGrabberView() {
    // The old chevron is kept in a local because the member is overwritten first. The new one goes
    // in directly above it before it is removed, so the order among the tab's subviews is kept.
    const auto old = _grabberView;
    _grabberView = _newGrabberView();
    _grabberView->setState(old->state());
    _grabberView->setFrame(old->frame());
    _grabberView->setAlpha(old->alpha());
    if (const auto superview = old->superview()) {
        superview->insertSubviewAboveSubview(_grabberView, old);
    }
    old->removeFromSuperview();
}

void KSNotificationCenterViewController::_backgroundContrastDidChange() {
    if (!isViewLoaded()) {
        return;
    }
    _updateContrastSettingsForGrabberView();
    _bottomSeparator->updateForCurrentState();
}

// Who may see the today page changed: the shared content lays itself out
// again, and the page control or the chevron follows.
void KSNotificationCenterViewController::authenticationStateChanged() {
    // Each link in this chain may be null, also before the view is loaded. Without a layout there
    // is no mode to read, so the tab and the page control stay as they are.
    const auto shared = _notificationCenterWithSearchViewController
                            ? _notificationCenterWithSearchViewController->forwardableIsolatedController()
                            : nullptr;
    const auto layout = shared ? shared->contentView() : nullptr;
    if (!layout) {
        return;
    }
    layout->updateViewForInitialPresentation();
    _updateGrabberAndPageControlForMode(layout->currentMode());
}

void KSNotificationCenterViewController::_darkenGrabberAtLowestGraphicsQuality() const {
    // The chevron is still null while the sheet's first background is made. The blend mode set
    // here replaces the one _newGrabberView chose.
    if (_grabberView && KSGraphicsQuality() == kLowestGraphicsQuality) {
        _grabberView->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlayPlusDarker);
    }
}

// Solo means that the tab shows without the sheet behind it, so it needs its own background, tint
// and rounded corners. On the sheet these are hidden, or blur and tint would be laid on twice. A
// chevron that is not drawn as an overlay keeps its colour.
void KSNotificationCenterViewController::_configureGrabberForSoloMode(bool solo) {
    if (_grabberView && _grabberView->_drawsAsBackdropOverlay()) {
        _grabberView->setColor(TKColor::withWhiteAlpha(solo ? kSoloGrabberWhite : kGrabberWhite, 1));
    }
    for (const auto& background : {_grabberBackgroundView, _grabberTintView}) {
        if (background) {
            background->setHidden(!solo);
        }
    }
    _grabberContentView->layer()->setCornerRadius(solo ? kSoloGrabberCornerRadius : 0);
}

void KSNotificationCenterViewController::_loadNotificationCenterWithSearchViewControllerView() {
    // On a second call the controller is reused: only its view is placed again, and it is not told
    // about its parent twice.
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
        // Containment ends only after the view is in the hierarchy: add the child, place its view,
        // then tell it about its parent.
        _notificationCenterWithSearchViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
}

// The chevron stands in for the page control in search, and when there is
// only the notifications page.
void KSNotificationCenterViewController::_updateGrabberAndPageControlForMode(KSSearchEtceteraViewControllerModes mode) {
    // The two share the bottom strip, so exactly one of them is visible at a time.
    const bool chevron =
        mode == KSSearchEtceteraViewControllerModeSearch || !_notificationCenterWithSearchViewController->showPageControl();
    _grabberView->setAlpha(chevron ? 1 : 0);
    _pageControl->setAlpha(chevron ? 0 : 1);
}

// Search entered from a partial pull-down comes in over the sheet: the
// status bar, the search header, the hairline and the tab stay where they
// are on screen while the sheet goes fully down beneath them, and a
// background takes the sheet's former place. Leaving search slides the
// search header and the status bar up and out. The end of either puts every
// view back.
void KSNotificationCenterViewController::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& host, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto embedded = _notificationCenterWithSearchViewController;
    const bool toSearch = mode == KSSearchEtceteraViewControllerModeSearch;
    if (searchIsPresentingOrDismissingForPartialPulldown()) {
        // The pages and the sheet's own backgrounds stay hidden for the length of the change,
        // while the temporary backgrounds added below take over. The did callback shows them
        // again.
        if (const auto pages = embedded->notificationAndTodayContainerView()) {
            pages->setHidden(true);
        }
        for (const auto& background : {_backgroundView, _tintView}) {
            if (background) {
                background->setHidden(true);
            }
        }
        if (toSearch) {
            const double scale = TKScreen::mainScreen()->scale();
            // Must be read before _resetAdjustedViewPositions, which moves the status bar's centre
            // back to the top of the sheet.
            const double statusBarTop =
                SWFloatFloorForScale(_statusBar->center().y - _statusBar->frame().size.height / 2, scale);
            _resetAdjustedViewPositions();
            // The partly pulled frame, taken before the next line moves the sheet fully down. With
            // a height of 568 and a pull of 112 it starts at -456 and ends at 112.
            const Rect sheet = SWRectRoundForScale(_containerFrame(), scale);
            positionContentForTouchAtLocation({0, sheet.size.height});
            // Where they were on screen, over the sheet now fully down.
            const AffineTransform stay = AffineTransform::makeTranslation(0, sheet.origin.y);
            _bottomSeparator->setTransform(stay);
            _grabberContentView->setTransform(stay);
            _bottomSeparator->setAlpha(0);
            embedded->setSeparatorVisibleAnimated(false, false);
            // Where the header stood on screen: its top within the sheet plus the sheet's own top.
            // A status bar at 456 in a sheet at -456 gives 0, the top of the screen. The changing
            // callback takes the transform back to identity.
            const AffineTransform header = AffineTransform::makeTranslation(0, statusBarTop + sheet.origin.y);
            embedded->view()->setTransform(header);
            // The inverse cancels the shift of the embedded view, so the content container does
            // not move along with the header.
            if (const auto content = embedded->contentContainerView()) {
                content->setTransform(header.invert());
            }
            _statusBar->setTransform(header);
            _addQuesaBackgroundForPresentation(true);
            // The two temporary backgrounds meet at the sheet's former bottom edge. For a sheet
            // 568 high pulled to 112, the top one covers 0 to 112 and the other the remaining 456
            // points. Both pointers are null when the sheet shows no background.
            const double sheetBottom = sheet.origin.y + sheet.size.height;
            if (_quesaTopBackgroundView) {
                Rect frame = _quesaTopBackgroundView->frame();
                frame.size.height = sheetBottom;
                _quesaTopBackgroundView->setFrame(frame);
            }
            if (_quesaTransitioningBackgroundView) {
                Rect frame = _quesaTransitioningBackgroundView->frame();
                frame.origin.y = sheetBottom;
                frame.size.height -= sheetBottom;
                _quesaTransitioningBackgroundView->setFrame(frame);
            }
        } else {
            _addQuesaBackgroundForPresentation(false);
        }
    }
    if (!toSearch) {
        _searchBackdropView->setAlpha(0);
        TKWindow::synchronizeDrawing();
        // The host can still report the mode being left. In that case the status bar comes to the
        // front for the way out, and the did callback sends it to the back again.
        if (host.currentMode() == KSSearchEtceteraViewControllerModeSearch) {
            _contentView->bringSubviewToFront(_statusBar);
        }
    } else {
        _contentView->bringSubviewToFront(_statusBar);
    }
}

void KSNotificationCenterViewController::searchEtceteraViewControllerChangingToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    if (!searchIsPresentingOrDismissingForPartialPulldown()) {
        _updateGrabberAndPageControlForMode(mode);
        return;
    }
    const auto embedded = _notificationCenterWithSearchViewController;
    _bottomSeparator->setAlpha(0);
    _grabberContentView->setAlpha(0);
    embedded->setSeparatorVisibleAnimated(false, false);
    if (mode == KSSearchEtceteraViewControllerModeSearch) {
        // The will callback shifted these views to where they stood on screen; identity is their
        // final place in the lowered sheet.
        _statusBar->setTransform(AffineTransform::identity());
        embedded->view()->setTransform(AffineTransform::identity());
        if (const auto content = embedded->contentContainerView()) {
            content->setTransform(AffineTransform::identity());
        }
        _transitionQuesaBackgroundForPresentation(true);
        return;
    }
    // The search header and the status bar slide up by the bar's bottom edge.
    if (const auto bar = _navigationBar()) {
        // A bar that ends at 64 moves by -64, just enough to lie above its superview's top. The
        // frame is read before the transform is set, because the transform changes it.
        const AffineTransform up = AffineTransform::makeTranslation(0, -bar->frame().maxY());
        bar->setTransform(up);
        _statusBar->setTransform(up);
    }
    _transitionQuesaBackgroundForPresentation(false);
}

void KSNotificationCenterViewController::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController&, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto embedded = _notificationCenterWithSearchViewController;
    // Undoes what the will and changing callbacks did, whichever way the change went. Setting
    // identity has no effect on views that were not moved.
    if (searchIsPresentingOrDismissingForPartialPulldown()) {
        for (const auto& background : {_backgroundView, _tintView}) {
            if (background) {
                background->setHidden(false);
            }
        }
        const auto pages = embedded->notificationAndTodayContainerView();
        for (const auto& moved :
             std::vector<std::shared_ptr<TKView>>{_bottomSeparator, _grabberContentView, _statusBar,
                                                  _navigationBar(), pages, embedded->view()}) {
            if (moved) {
                moved->setTransform(AffineTransform::identity());
            }
        }
        _bottomSeparator->setAlpha(1);
        _grabberContentView->setAlpha(1);
        if (pages) {
            pages->setHidden(false);
        }
        _removeQuesaBackgrounds();
        // Entering search keeps the flags, so that leaving it later still takes the partial
        // pull-down route. The end of the way out clears them.
        if (mode != KSSearchEtceteraViewControllerModeSearch) {
            _searchIsPresentedForPartialPulldown = false;
            _searchIsDismissingFromPartialPulldown = false;
        }
    } else {
        _grabberView->setState(-1);
    }
    _updateGrabberAndPageControlForMode(mode);
    if (const auto content = embedded->contentContainerView()) {
        // The page may have changed while the page control was out of sight, so its dot is set
        // from the scroll view.
        _pageControl->setCurrentPage(static_cast<std::int64_t>(content->_scrollView()->currentPageIndex()));
    }
    if (mode == KSSearchEtceteraViewControllerModeSearch) {
        // On the ordinary route the blur first appears here; only the partial pull-down route
        // raises its alpha earlier, in the changing callback.
        _searchBackdropView->setAlpha(1);
        TKWindow::synchronizeDrawing();
    }
    _contentView->sendSubviewToBack(_statusBar);
    // The idle timer's duration follows the mode.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // idleTimerDuration reads the current mode, so the registry is told of the change once it has
    // ended. Without a lock screen manager or a registry there is nobody to tell.
    if (const auto foyer = lockScreenManager ? lockScreenManager->foyerOutsideParties() : nullptr) {
        foyer->externalBehaviorProviderBehaviorChanged(
            std::dynamic_pointer_cast<KSFoyerExternalBehaviorProviding>(shared_from_this()));
    }
}

void KSNotificationCenterViewController::searchEtceteraViewControllerWillDismissSearchWithReason(
    KSSearchEtceteraMultiplexingViewController&, KSSearchDismissalReason) {
    // The delegate is asked to run the dismissal instead of it starting here.
    // dismissPartialPulldownQuesaAnimatedCompletion clears this flag before it leaves search, so a
    // callback caused by that exit does not ask a second time.
    if (_searchIsPresentedForPartialPulldown) {
        if (const auto delegate = _delegate.lock()) {
            delegate->dismissPartialPulldownQuesaAnimatedCompletion(true, nullptr);
        }
    }
}

// Search gets the duration used for passcode entry, everything else that of a user action. Before
// the embedded controller exists the second applies.
KSFoyerIdleTimerDuration KSNotificationCenterViewController::idleTimerDuration() const {
    return _notificationCenterWithSearchViewController &&
                   _notificationCenterWithSearchViewController->currentMode() == KSSearchEtceteraViewControllerModeSearch
               ? KSFoyerIdleTimerDuration::PasscodeEntry
               : KSFoyerIdleTimerDuration::UserAction;
}

// --- Background

std::shared_ptr<TKView>
KSNotificationCenterViewController::_newNonBlurredBackgroundViewWithAutoresizing(bool autoresizing) const {
    // An opaque dark grey takes the place of the blur. Without autoresizing the view keeps the
    // frame it is given, as the search transition needs.
    auto plain = std::make_shared<TKView>(_containerView->bounds());
    plain->setBackgroundColor(TKColor::withWhiteAlpha(0.2, 1));
    if (autoresizing) {
        plain->setAutoresizingMask(kFlexibleSize);
    }
    return plain;
}

// Makes a fresh view at each call, since the sheet and the tab need one each. The frame starts as
// the container's, and the tab sets its own afterwards.
std::shared_ptr<TKView> KSNotificationCenterViewController::_newBackgroundView() const {
    if (!_blursBackground) {
        return _newNonBlurredBackgroundViewWithAutoresizing(true);
    }
    auto backdrop = std::make_shared<TKBackdropView>(_containerView->bounds());
    backdrop->transitionToSettings(
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur));
    backdrop->setAutoresizingMask(kFlexibleSize);
    if (KSGraphicsQuality() > kLowestGraphicsQuality) {
        backdrop->setGroupName(kBackdropGroupName);
    }
    _darkenGrabberAtLowestGraphicsQuality();
    return backdrop;
}

// Null means no tint, and callers test for it. Although const, this also changes the container's
// layer when it makes a tint, so the container must exist first.
std::shared_ptr<TKView> KSNotificationCenterViewController::_newTintView() const {
    if (!tintsBackground()) {
        return nullptr;
    }
    auto tint = std::make_shared<TKView>(_containerView->bounds());
    tint->setBackgroundColor(TKColor::withWhiteAlpha(0, kTintAlpha));
    tint->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlaySourceOver);
    tint->setAutoresizingMask(kFlexibleSize);
    // The tint blends with the blur itself, not with the container's group.
    _containerView->layer()->setAllowsGroupBlending(false);
    return tint;
}

// The background goes to index 0 before the tint goes to 1; the other order would leave a sibling
// between the two. Both lie beneath the strip and the content.
void KSNotificationCenterViewController::_insertBackgroundViews() {
    if (_backgroundView) {
        _containerView->insertSubviewAtIndex(_backgroundView, 0);
    }
    if (_tintView) {
        _containerView->insertSubviewAtIndex(_tintView, 1);
    }
}

void KSNotificationCenterViewController::_validateBackgroundViewIfNecessary() {
    // Rebuilds only when the views are marked stale. While the background is switched off the new
    // views are made but not inserted, and setShowsBackground puts them in later.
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
        // Only marks the views stale. The swap waits for viewDidLoad or the next viewWillAppear,
        // so a sheet on screen keeps its background until then.
        _blursBackground = blurs;
        _backgroundValid = false;
    }
}

std::shared_ptr<TKBackdropView> KSNotificationCenterViewController::backdropView() const {
    // Null when the background is the plain grey view or has not been made yet.
    return std::dynamic_pointer_cast<TKBackdropView>(_backgroundView);
}

// --- The backgrounds while search comes in from a partial pull-down

std::shared_ptr<TKView> KSNotificationCenterViewController::_newQuesaBackgroundView() const {
    if (!_blursBackground) {
        return _newNonBlurredBackgroundViewWithAutoresizing(false);
    }
    auto backdrop = KSSearchBackdropView::withFramePrivateStyle(
        _containerView->bounds(), TKBackdropViewSettings::kPrivateStyleLightBlur);
    backdrop->setGroupName(kBackdropGroupName);
    backdrop->setUsesTint(tintsBackground());
    backdrop->setLowQualityStyle(KSSearchBackdropView::LowQualityGrey);
    return backdrop;
}

void KSNotificationCenterViewController::_addQuesaBackgroundForPresentation(bool presenting) {
    if (!_showsBackground) {
        return;
    }
    // An earlier change that never ended leaves none behind.
    _removeQuesaBackgrounds();
    _quesaTransitioningBackgroundView = _newQuesaBackgroundView();
    if (const auto backdrop =
            std::dynamic_pointer_cast<KSSearchBackdropView>(_quesaTransitioningBackgroundView)) {
        backdrop->prepareForTransition();
        // Starts at the opposite of where _transitionQuesaBackgroundForPresentation will take it:
        // clear when search comes in, blurred when it goes. The plain view does the same with its
        // alpha.
        backdrop->completeTransitionToBlurred(!presenting);
    } else {
        _quesaTransitioningBackgroundView->setAlpha(presenting ? 0 : 1);
    }
    _containerView->insertSubviewAtIndex(_quesaTransitioningBackgroundView, 0);
    // On the way out one background is enough. On the way in a second one, blurred from the start,
    // stands where the sheet's hidden background was.
    if (!presenting) {
        return;
    }
    _quesaTopBackgroundView = _newQuesaBackgroundView();
    _containerView->insertSubviewBelowSubview(_quesaTopBackgroundView, _quesaTransitioningBackgroundView);
    if (const auto backdrop = std::dynamic_pointer_cast<KSSearchBackdropView>(_quesaTopBackgroundView)) {
        backdrop->prepareForTransition();
        backdrop->completeTransitionToBlurred(true);
    } else {
        _quesaTopBackgroundView->setAlpha(1);
    }
}

void KSNotificationCenterViewController::_transitionQuesaBackgroundForPresentation(bool presenting) {
    // The search backdrop changes even when the sheet shows no background and there is no
    // temporary view to carry along.
    _searchBackdropView->setAlpha(presenting ? 1 : 0);
    if (!_quesaTransitioningBackgroundView) {
        return;
    }
    if (const auto backdrop =
            std::dynamic_pointer_cast<KSSearchBackdropView>(_quesaTransitioningBackgroundView)) {
        backdrop->completeTransitionToBlurred(presenting);
    } else {
        _quesaTransitioningBackgroundView->setAlpha(presenting ? 1 : 0);
    }
}

void KSNotificationCenterViewController::_removeQuesaBackgrounds() {
    // The loop goes over the members' addresses, so that reset clears the members themselves and
    // not copies. With nothing to remove the call has no effect.
    for (auto* background : {&_quesaTopBackgroundView, &_quesaTransitioningBackgroundView}) {
        if (*background) {
            (*background)->removeFromSuperview();
            background->reset();
        }
    }
}

void KSNotificationCenterViewController::setShowsBackground(bool shows) {
    if (shows == _showsBackground) {
        return;
    }
    // Before the view is loaded the flag is enough, as _validateBackgroundViewIfNecessary reads
    // it. Views taken out below stay owned by their members and can go back in without being
    // rebuilt.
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
    // 2 and 3 are portrait and landscape on a tablet, 0 and 1 the same elsewhere: a view of 1024
    // by 768 on a tablet gives 3. An unloaded or square view counts as portrait.
    const auto root = viewIfLoaded();
    const bool landscape = root && root->bounds().size.width > root->bounds().size.height;
    const bool tablet = TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
    if (landscape) {
        return tablet ? 3 : 1;
    }
    return tablet ? 2 : 0;
}

Rect KSNotificationCenterViewController::grabberContentRect() const {
    // Asking for the strip does not load the view; the screen's size is used until it is loaded.
    const auto root = viewIfLoaded();
    const Size size = root ? root->bounds().size : TKScreen::mainScreen()->bounds().size;
    return {{0, size.height - kBottomStripHeight}, {size.width, kBottomStripHeight}};
}

Rect KSNotificationCenterViewController::contentFrame() const {
    if (!_containerView) {
        return {};
    }
    // With the lock on, the tab's frame counts as the content's. Either result is in the root
    // view's coordinates, whichever superview the tab has.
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
    // During an animation the view's frame already holds the final value. usePresentation asks for
    // the place drawn at the moment, if the layer has a presentation layer.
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
    // A pull changes only the position, so the centre is set alone and the container's size is
    // left untouched.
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

std::shared_ptr<TKView> KSNotificationCenterViewController::_navigationBar() const {
    const auto navigation = _notificationCenterWithSearchViewController
                                ? _notificationCenterWithSearchViewController->navigationController()
                                : nullptr;
    return navigation ? navigation->navigationBar() : nullptr;
}

double KSNotificationCenterViewController::_initialStatusBarSearchFieldOffset() const {
    // In the bar's own superview, which moves with the search header.
    const auto bar = _navigationBar();
    const double searchFieldBottom = bar ? bar->frame().maxY() : 0;
    return _bottomSeparator->frame().origin.y - searchFieldBottom - kSearchFieldGap;
}

double KSNotificationCenterViewController::_speedupOffsetForNotificationPulldown() const {
    // The reveal is the pull at which the lowered header's top reaches the top of the screen: a
    // height of 568 less an offset of 456 gives 112. The weighting comes to the reveal plus 80,
    // here 192, four fifths of the rubber band's reach.
    const double reveal = _containerFrame().size.height - _initialStatusBarSearchFieldOffset();
    return (reveal + 4 * (reveal + kRubberbandReach)) / 5;
}

// Hung at the sheet's bottom edge, or at `tab` (in the root view) on screen.
void KSNotificationCenterViewController::_placeGrabberInContainer(const Rect& tab, bool hangAtBottom) {
    // Also true for a tab with no superview, as after a newly lent chevron or a new width. It then
    // returns to the container, beneath the content.
    const bool solo = _grabberContentView->superview() != _containerView;
    if (solo) {
        _containerView->insertSubviewBelowSubview(_grabberContentView, _contentClippingView);
    }
    if (hangAtBottom) {
        if (solo) {
            _configureGrabberForSoloMode(false);
        }
        _grabberContentView->setFrame(
            {{tab.origin.x, _containerView->bounds().size.height - tab.size.height}, tab.size});
    } else {
        // The tab comes in root coordinates and is converted against the sheet's present place. It
        // holds still on screen only because this runs again after each move of the sheet.
        _grabberContentView->setFrame(view()->convertRectToView(tab, _containerView));
    }
}

Rect KSNotificationCenterViewController::_grabberContentViewFrameForRegisteredGrabber() {
    // An empty size marks the cache as unset. Registering a chevron or changing the width empties
    // it; in between the first result is kept, even if the lent chevron moves. With no chevron
    // lent the empty rect is returned.
    if (_cachedGrabberContentViewFrameForRegisteredGrabber.size == Size{} && _grabberEnabled &&
        _registeredGrabberView) {
        // The own chevron is drawn exactly over the lent one.
        const auto borrowed = _registeredGrabberView;
        // The tab's top is chosen so that the chevron inside it meets the lent one: a lent chevron
        // at 12 on screen and the own one at 10 in the tab give a top of 2.
        const Rect onScreen = view()->convertRectFromView(borrowed->frame(), borrowed->superview());
        const double width = _containerView->bounds().size.width;
        _cachedGrabberContentViewFrameForRegisteredGrabber =
            Rect{{(width - kGrabberTabSize.width) / 2, onScreen.minY() - _grabberView->frame().minY()},
                 kGrabberTabSize}
                .integral();
    }
    return _cachedGrabberContentViewFrameForRegisteredGrabber;
}

// Places the sheet, or the tab alone, for a touch given in the root view. It returns the frame it
// sets, which during the catch-up animation is the end of the way and not the place drawn.
Rect KSNotificationCenterViewController::positionContentForTouchAtLocation(const Point& location) {
    view();
    const Rect container = _containerFrame();
    const double height = container.size.height;
    if (isGrabberLocked()) {
        // Only the tab comes down, over whatever is on screen.
        if (_grabberContentView->superview() != view()) {
            // The tab changes superview without animation, or it would be seen travelling from its
            // old place. It starts directly above the screen, the sheet is parked above it as
            // well, and touches on the backing views go through.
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
        // The tab's bottom follows the finger in whole points. A tab 30 high under a touch at 10
        // has its top at -20, and the top stops at 0, where the tab is fully on screen.
        tab.origin.y = std::min(std::trunc(std::clamp(location.y, 0.0, kBottomStripHeight) - tab.size.height), 0.0);
        _grabberContentView->setFrame(tab);
        return tab;
    }

    _setViewHitTestAsOpaque(true);
    const auto host = _notificationCenterWithSearchViewController;
    // While search shows, a pull moves the sheet alone: no rubber band, and the header and pages
    // keep their places in it.
    const bool partial = _allowPartialPulldownForCurrentTransition && host &&
                         host->currentMode() != KSSearchEtceteraViewControllerModeSearch;
    // The sheet's bottom edge follows the finger: with a height of 568 a touch at 200 puts the top
    // at -368. The clamp keeps the top between -568 and 0.
    const double position = std::clamp(location.y, 0.0, height);
    double y = position - height;
    bool animate = false;
    if (partial) {
        const double reveal = height - _initialStatusBarSearchFieldOffset();
        const double speedup = _speedupOffsetForNotificationPulldown();
        if (SWFloatLessThanOrEqualToFloat(position, reveal)) {
            // Being at or before the reveal arms the rubber band again, so a finger that goes back
            // up is held once more on its way down.
            _gestureNeedsRubberbandSpeedup = true;
        } else if (SWFloatLessThanOrEqualToFloat(position, speedup)) {
            // Past the search field the sheet holds back, then catches up with the finger.
            if (_gestureNeedsRubberbandSpeedup) {
                // The curve starts at the reveal and flattens as the finger goes on. With the
                // reveal at 112 and the speedup at 192, a finger at 192 gives 80 times (1 - 1 /
                // 1.25) = 16, so the sheet's edge is at 128.
                y = reveal + (speedup - reveal) * (1 - 1 / (0.25 * (position - reveal) / (speedup - reveal) + 1)) -
                    height;
            }
        } else if (SWFloatLessThanOrEqualToFloat(position, reveal + kRubberbandReach)) {
            if (_gestureNeedsRubberbandSpeedup) {
                // The first touch past the speedup clears the flag and animates the jump from the
                // held place to the finger. Later touches find the flag clear and follow the
                // finger directly.
                _gestureNeedsRubberbandSpeedup = false;
                animate = true;
            }
        } else {
            // A touch that lands beyond the catch-up zone drops the rubber band without an
            // animation.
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
    // The tab hangs at the sheet's edge, or waits over a lent chevron until the edge reaches it.
    const Rect tab = _registeredGrabberView ? _grabberContentViewFrameForRegisteredGrabber()
                                            : _grabberContentViewFrameForDefaultGrabberPresentation();
    if (!_grabberEnabled || SWFloatGreaterThanOrEqualToFloat(frame.maxY(), tab.maxY())) {
        _placeGrabberInContainer(tab, true);
    } else if (_registeredGrabberView) {
        _placeGrabberInContainer(tab, false);
    }
    if (partial) {
        // Has to follow the move of the sheet, because the header's resting place is computed from
        // the container's new frame. When the sheet catches up with an animation the header gets
        // the same one, so the two stay together.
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
            // The lead is the full 12 points until 80 percent of the reveal and shrinks to 0 at
            // the reveal. With the reveal at 100 and a pull of 90, eased is 5.5 and the header
            // sits about 8.9 points above its offset. The upper end of 10 keeps the logarithm from
            // going below 0.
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
    _statusBar->setCenter(translatedCenterPoint(_statusBar->bounds(), translation));
    hostView->setCenter(translatedCenterPoint(hostView->bounds(), translation));
    const double speedup = _speedupOffsetForNotificationPulldown();
    // With the speedup at 192, a pull of 192 gives 0, 236 gives 0.5 and 280 gives 1, so the list
    // fades in only after the search header has settled.
    const double fade = scaledValue(position, speedup, kNotificationsFullyShownPull, 0, 1);
    if (host->currentMode() != KSSearchEtceteraViewControllerModeSearch) {
        if (const auto pages = host->notificationAndTodayContainerView()) {
            Rect bounds = pages->bounds();
            const auto bar = _navigationBar();
            const double barBottom = bar ? bar->frame().maxY() : 0;
            // Shifts the pages by what does not fit between the header and the sheet's bottom.
            // With a height of 568, the header ending at 70 + 456 and pages 498 high, 42 points
            // remain and the bounds start at 456, so the pages' end shows first.
            bounds.origin.y = std::min(bounds.size.height,
                                       std::max(bounds.size.height - (height - (barBottom + translation)), 0.0));
            pages->setBounds(bounds);
            pages->setAlpha(fade);
        }
    }
    _bottomSeparator->setAlpha(fade);
    // The clamp in scaledValue yields an exact 0, so this comparison holds. Nothing here shows the
    // separator again; cleanUpAfterTransition asks the embedded controller to settle its lines.
    if (fade == 0) {
        host->setSeparatorVisibleAnimated(false, true);
    }
}

void KSNotificationCenterViewController::_resetAdjustedViewPositions() {
    for (const auto& moved : std::vector<std::shared_ptr<TKView>>{
             _statusBar, _notificationCenterWithSearchViewController->view()}) {
        // Takes back the shift that the pull put into the centres. Transforms set by the search
        // callbacks are left alone.
        moved->setCenter(translatedCenterPoint(moved->bounds(), 0));
    }
}

void KSNotificationCenterViewController::abortAnimatedPositionChange() {
    static const std::vector<std::string> kKeys{"position", "bounds"};
    // Stops a moving tab or sheet where it is drawn at the moment, so that a new touch can pick it
    // up there. A view without a position or bounds animation is left as it is.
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
        // Has to be read before the animations go: the model already holds the end value, and the
        // view would jump there.
        const Rect onScreen = presentation ? presentation->frame() : moving->frame();
        for (const auto& key : kKeys) {
            layer->removeAnimationForKey(key);
        }
        place(onScreen);
    };
    stopAt(_grabberContentView, [this](const Rect& frame) { _grabberContentView->setFrame(frame); });
    stopAt(_containerView, [this](const Rect& frame) {
        // The presentation frame is in the clipping view's coordinates, while _setContainerFrame
        // takes root coordinates and converts them back.
        _setContainerFrame(_clippingView->convertRectToView(frame, view()));
    });
}

void KSNotificationCenterViewController::prepareForTransition() {
    const auto delegate = _delegate.lock();
    // The delegate's answer is taken once and holds until the clean-up; without a delegate partial
    // pulls are off. After a yes the view must already be loaded, as the lines below use its
    // subviews directly.
    _allowPartialPulldownForCurrentTransition = delegate && delegate->shouldAllowPartialPulldownForCurrentTransition();
    if (!_allowPartialPulldownForCurrentTransition) {
        return;
    }
    _updateContentClippingView();
    // A pinned shift is at most the container's height, so this start value does not limit the
    // first one.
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
    _updateContentClippingView();
    // Two kinds of offset are undone here: centres moved by the pull, then transforms.
    _resetAdjustedViewPositions();
    const auto host = _notificationCenterWithSearchViewController;
    const auto pages = host->notificationAndTodayContainerView();
    for (const auto& moved :
         std::vector<std::shared_ptr<TKView>>{_statusBar, host->view(), _navigationBar(), pages}) {
        if (moved) {
            moved->setTransform(AffineTransform::identity());
        }
    }
    // In search mode a pull does not touch the pages' bounds and alpha, so they are left alone
    // here too.
    if (host->currentMode() != KSSearchEtceteraViewControllerModeSearch) {
        if (pages) {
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
    // A resting finger or a very slow upward one still opens the sheet: 0 and -4 give true, -5 and
    // faster upward moves give false.
    return SWFloatGreaterThanFloat(velocity.y, -5);
}

bool KSNotificationCenterViewController::_velocityIsSufficientToRevealNotificationCenter(const Point& velocity) {
    // The speed counts, not its direction, so a fast upward flick passes as well.
    return SWFloatGreaterThanFloat(std::fabs(velocity.y), kVelocityToRevealNotificationCenter);
}

bool KSNotificationCenterViewController::shouldPresentQuesaFromCurrentPositionWithVelocity(const Point& velocity) const {
    // A slow release before the speedup pull opens search; from there on, or after a fast flick,
    // the notifications win. With the speedup at 192, a position of 150 gives true and 192 gives
    // false.
    if (!_allowPartialPulldownForCurrentTransition || _velocityIsSufficientToRevealNotificationCenter(velocity) ||
        isGrabberLocked() || !_notificationCenterWithSearchViewController ||
        _notificationCenterWithSearchViewController->currentMode() == KSSearchEtceteraViewControllerModeSearch) {
        return false;
    }
    return !SWFloatGreaterThanOrEqualToFloat(_currentDragPosition(), _speedupOffsetForNotificationPulldown());
}

double KSNotificationCenterViewController::minimumTranslationToEndGestureWithReveal() const {
    // With partial pulls the threshold is the reveal, where the search header reaches the top of
    // the screen; otherwise it is a fixed distance.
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
    // A finger wavering around the threshold would tick over and over, so positions near the last
    // tick are passed over. After a tick at 114, a touch at 112 is ignored and one at 111 is
    // examined again.
    if (SWFloatEqualToFloat(old, location.y) ||
        SWFloatLessThanFloat(std::fabs(location.y - _lastHapticFeedbackPlayedPosition), kHapticTickSpacing)) {
        return false;
    }
    // The finger has left the neighbourhood of the last tick, so that tick is forgotten; zero
    // stands for none.
    _lastHapticFeedbackPlayedPosition = 0;
    if (_velocityIsSufficientToRevealNotificationCenter(velocity) || SWFloatLessThanOrEqualToFloat(velocity.y, 0) ||
        !_searchFieldNeedsEntryAcceleration) {
        return false;
    }
    const double target = minimumTranslationToEndGestureWithReveal();
    // True if the threshold lies between the former and the new position, ends included: 112 is
    // crossed on the way from 110 to 114. Upward and fast moves have been turned away above.
    if (SWFloatLessThanOrEqualToFloat(std::min(old, location.y), target) &&
        SWFloatLessThanOrEqualToFloat(target, std::max(old, location.y))) {
        _lastHapticFeedbackPlayedPosition = location.y;
        return true;
    }
    return false;
}

void KSNotificationCenterViewController::presentPartialPulldownQuesaAnimatedCompletion(bool animated,
                                                                                     std::function<void()> completion) {
    // Set before search is entered, because the mode callbacks choose their route by it.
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
    // If search was not opened by a partial pull the call ends here, and completion is not run.
    if (!_searchIsPresentedForPartialPulldown) {
        return;
    }
    _searchIsPresentedForPartialPulldown = false;
    // One flag hands over to the other before the exit begins, so the callbacks stay on the
    // partial pull-down route while the will-dismiss callback no longer turns to the delegate.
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
    // Neither partial pull-down flag is set here, unlike in
    // presentPartialPulldownQuesaAnimatedCompletion.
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
    // The distances from the root's edges inwards: a clipping frame from 100 to 500 in a root 568
    // high gives a top of 100 and a bottom of 68.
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
    // With autoresizing on, the new clipping size would resize the container as well. It stays off
    // until the container has its converted frame: with a top inset of 100, a sheet at 0 on screen
    // goes to -100 in the clipping view.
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
    // The lock is engaged together with the tab. The solo look is left out while a chevron is
    // lent, which is why _registerGrabberViewWithHideBlock stores the chevron before it calls this
    // method.
    _grabberLockEngaged = enabled;
    if (_grabberContentView) {
        _configureGrabberForSoloMode(enabled && !_registeredGrabberView);
    }
}

void KSNotificationCenterViewController::registerSharedGrabberViewWithHideBlock(
    const std::shared_ptr<KSUIChevronView>& chevron, std::function<void()> hideBlock) {
    _registerGrabberViewWithHideBlock(chevron, std::move(hideBlock));
}

std::shared_ptr<KSUIChevronView> KSNotificationCenterViewController::unregisterSharedGrabberView() {
    // Copied first, since the next call clears the member. The result is null if nothing was
    // registered.
    auto registered = _registeredGrabberView;
    _registerGrabberViewWithHideBlock(nullptr, nullptr);
    return registered;
}

void KSNotificationCenterViewController::_registerGrabberViewWithHideBlock(
    const std::shared_ptr<KSUIChevronView>& chevron, std::function<void()> hideBlock) {
    if (chevron == _registeredGrabberView) {
        return;
    }
    // The view must be loaded before the lines below, as the own chevron and the tab are made with
    // it.
    view();
    _registeredGrabberView = chevron;
    _registeredGrabberHideBlock = std::move(hideBlock);
    if (chevron) {
        _grabberView->setStateAnimated(chevron->state(), false);
    }
    _cachedGrabberContentViewFrameForRegisteredGrabber = {};
    // The order matters: enabling reads the chevron stored above and engages the lock, so
    // disableGrabberLock comes after it. The tab leaves its superview, and the next pull puts it
    // where it belongs.
    setGrabberViewEnabled(chevron != nullptr);
    disableGrabberLock();
    _grabberContentView->removeFromSuperview();
}

// A new width moves the tab's places: it is laid out afresh at the next pull.
void KSNotificationCenterViewController::_rootViewDidChangeWidth() {
    // The root calls this before the new width is in force, so nothing is measured here. The
    // cached frame was centred for the old width and is dropped.
    if (_grabberContentView) {
        _grabberContentView->removeFromSuperview();
    }
    _cachedGrabberContentViewFrameForRegisteredGrabber = {};
}

// --- The list

double KSNotificationCenterViewController::contentBottomInset() const {
    // Until the hairline exists only the strip counts.
    return (_bottomSeparator ? _bottomSeparator->bounds().size.height : 0) + kBottomStripHeight;
}

// The content is clipped, unless the shared content presents something of
// its own over a sheet that is on screen: the presentation may reach past
// the sheet's content.
void KSNotificationCenterViewController::_updateContentClippingView() {
    const auto shared = KSShellServices::current().search().searchEtceteraIsolatedViewControllerIfExists();
    if (!shared || !shared->presentedViewController()) {
        _contentClippingView->setClipsToBounds(true);
        return;
    }
    const auto delegate = _delegate.lock();
    // A true answer from the delegate turns the clipping off; without a delegate it stays on.
    _contentClippingView->setClipsToBounds(!(delegate && delegate->shouldClipContentView()));
}

bool KSNotificationCenterViewController::shouldAllowInteractiveDismissal() const {
    // Something presented by the list or by the shared search content blocks the dismissal, while
    // a missing destination or shared controller does not.
    const auto destination = notificationCenterDestination();
    if (destination && destination->notificationListViewController()->presentedViewController()) {
        return false;
    }
    const auto shared = KSShellServices::current().search().searchEtceteraIsolatedViewControllerIfExists();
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
    // Begins an appearance transition that viewDidAppear ends. The two calls must stay paired, and
    // so must those in the disappearing methods.
    _notificationCenterWithSearchViewController->beginAppearanceTransitionAnimated(true, true);
    if (const auto content = _notificationCenterWithSearchViewController->contentContainerView()) {
        _pageControl->setCurrentPage(static_cast<std::int64_t>(content->_scrollView()->currentPageIndex()));
    }
    // A setBlursBackground call made while the sheet was away takes effect here, before the sheet
    // is seen.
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
    // A sheet that goes away never stays lowered, nor leaves the mode on.
    _performReachabilityTransactionForActivateImmediately(false, true);
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        reachability->deactivateReachabilityModeForObserver(nullptr);
    }
    if (const auto destination = notificationCenterDestination()) {
        destination->notificationListViewController()->dismissModalFullScreenAnimated(false);
    }
    _setFoyerRegistration(false);
    // If the sheet goes away before search has ended, the did callback has not cleared these
    // flags. Left set, they would send the next search down the partial pull-down route.
    _searchIsPresentedForPartialPulldown = false;
    _searchIsDismissingFromPartialPulldown = false;
    // Posted last, so that observers find the sheet unregistered and the flags cleared.
    NotificationCenter::defaultCenter()->post(kDidDisappearNotification);
}

void KSNotificationCenterViewController::_setFoyerRegistration(bool registered) {
    // The sheet is registered from viewWillAppear to viewDidDisappear. Without a lock screen
    // manager or a registry both calls do nothing.
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto foyer = lockScreenManager ? lockScreenManager->foyerOutsideParties() : nullptr;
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

TKInterfaceOrientation
KSNotificationCenterViewController::preferredInterfaceOrientationForPresentation() const {
    // Portrait is the answer while there is no window host to ask.
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}
