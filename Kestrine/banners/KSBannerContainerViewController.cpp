/*
 * Runs a banner from being presented to being torn down: it builds the banner's views, loads its
 * context, stretches it as it is pulled, fits it around the keyboard and animates it in and out.
 * The maximum banner height is the shared figure: context, keyboard and rotation changes recompute
 * it, and the pull code and the pull-down content's height are measured against it. Buttons and
 * interactive content share one pull-down slot beneath the banner, filled through a common pair of
 * add and remove helpers. Full pull-down is reported once per loaded view and takes an assertion
 * that is held until invalidation or destruction. Instances come from make(), because the wiring
 * needs an object that already has a shared owner.
 */
#include "banners/KSBannerContainerViewController.h"

#include "banners/KSBannerButtonViewController.h"
#include "banners/KSBannerContainerView.h"
#include "banners/KSBannerContextView.h"
#include "banners/KSBannerTapGestureRecognizer.h"
#include "banners/KSBulletinWindowController.h"
#include "banners/KSBulletinWindowNotifications.h"
#include "banners/KSBulletinWindowPresentationController.h"
#include "base/KSShellServices.h"

#include "backlight/KSBacklightController.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSMainScreenMetrics.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "base/KSWindowHost.h"
#include "lock/KSLockScreenManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerItem.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

constexpr std::int64_t kBackgroundBackdropStyle = 11050;
constexpr long kHighGraphicsQuality = 100;
// Differences up to this size count as equal, so rounding in the height arithmetic isn't taken for
// a real change.
constexpr double kFloatEpsilon = 1.1920928955078125e-07;
constexpr KSBacklightChangeSource kBacklightSourceBanner = 12;
// Beyond the maximum height a pull counts for a seventh.
constexpr double kOverPullResistance = 7;

bool floatGreaterThanFloat(double a, double b) {
    return a > b && std::abs(a - b) > kFloatEpsilon;
}

// Without a lock screen manager the answer is false, so the idle timer work in noteDidPullDown and
// invalidate is skipped.
bool isUILocked() {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return manager && manager->isUILocked();
}

} // namespace

// The wiring is done here and not in the constructor, since a weak or shared pointer to the
// controller exists only once make_shared has returned. The joined flag records the registration
// so that invalidate undoes it once.
std::shared_ptr<KSBannerContainerViewController> KSBannerContainerViewController::make() {
    auto controller = std::make_shared<KSBannerContainerViewController>();
    KSShellServices::current().banners().bulletinWindowController()->addWindowClient(controller);
    controller->_joinedWindowClients = true;
    controller->setTransitioningDelegate(controller);
    const std::weak_ptr<Object> weakController = controller;
    const auto center = NotificationCenter::defaultCenter();
    for (const std::string_view name : {TKKeyboardWillChangeFrameNotification, TKKeyboardWillHideNotification,
                                        TKKeyboardWillRotateNotification}) {
        // The handler holds the controller weakly, so the notification center doesn't keep a
        // banner alive, and a notification that arrives after its end does nothing.
        center->addObserver(
            weakController, std::string(name), nullptr, [weakController](const Notification& note) {
                if (const auto self =
                        std::static_pointer_cast<KSBannerContainerViewController>(weakController.lock())) {
                    self->_keyboardWillChange(note);
                }
            });
    }
    return controller;
}

KSBannerContainerViewController::KSBannerContainerViewController()
    : _resignActiveAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kDeactivationReason)) {}

// Weak pointers to this object have expired by now, so sharedFromThis can't be used here; the
// cleanup works on this and on the members alone. Leaving the window clients needs a shared
// pointer and is therefore done in invalidate, while there is still an owner.
KSBannerContainerViewController::~KSBannerContainerViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The remote children's services are let go of with the banner.
    if (auto* host = _interactiveHost(); host && host->canDisconnect()) {
        host->disconnectInteractiveHost();
    }
    // The casts are unchecked, so these three members must hold remote view controllers whenever
    // they are set. Empty ones are skipped.
    for (const auto& remote : {std::static_pointer_cast<TKRemoteViewController>(_accessoryViewController),
                               std::static_pointer_cast<TKRemoteViewController>(_secondaryContentViewController),
                               std::static_pointer_cast<TKRemoteViewController>(_inlayContentViewController)}) {
        if (remote) {
            remote->disconnect();
        }
    }
    // After invalidate this is a second call on the same assertion; without invalidate it is the
    // one that ends it.
    _resignActiveAssertion->relinquish();
}

// Compares pointers, not pixels. An image set before the view is loaded is just kept, and reaches
// the banner when the next context is shown.
void KSBannerContainerViewController::setBackgroundImage(const std::shared_ptr<TKImage>& image) {
    if (image == _backgroundImage) {
        return;
    }
    _backgroundImage = image;
    if (_bannerContextView) {
        _bannerContextView->setBackgroundImage(image);
    }
}

// Loads the view as a side effect, so the methods that start with this call can go on to use the
// container and background views too. Code that must not trigger loading reads _bannerContextView
// directly.
std::shared_ptr<KSBannerContextView> KSBannerContainerViewController::bannerContextView() {
    if (!isViewLoaded()) {
        view();
    }
    return _bannerContextView;
}

// --- The view

void KSBannerContainerViewController::loadView() {
    // A newly loaded view starts at rest, and noteDidPullDown may report again for it.
    _pulledDown = false;
    _bannerContextView = std::make_shared<KSBannerContextView>(Rect());
    // The mask is cleared because the frame is set explicitly by the pull, rotation and transition
    // code; resizing along with the superview would change the height behind their back.
    _bannerContextView->setAutoresizingMask(0);

    // The blocks below end up on recognizers held by views that this controller owns. A strong
    // pointer in them would close a cycle and the controller would never be destroyed.
    const std::weak_ptr<KSBannerContainerViewController> weakSelf =
        sharedFromThis<KSBannerContainerViewController>();
    auto tap = std::make_shared<KSBannerTapGestureRecognizer>(
        sharedFromThis<KSBannerContainerViewController>(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleBannerTapGesture(recognizer);
            }
        });
    tap->setTouchesBeganBlock([weakSelf](KSBannerTapGestureRecognizer&) {
        // The container is tested as well because this block is installed before the container is
        // made.
        if (const auto self = weakSelf.lock(); self && self->_containerView) {
            self->_containerView->setHighlighted(true);
        }
    });
    tap->setTouchesEndedBlock([weakSelf](KSBannerTapGestureRecognizer&) {
        if (const auto self = weakSelf.lock(); self && self->_containerView) {
            self->_containerView->setHighlighted(false);
        }
    });
    _bannerContextView->addGestureRecognizer(tap);
    _bannerTapGestureRecognizer = tap;

    _backgroundView = _newBackgroundViewWithFrame(Rect());
    _backgroundView->setAutoresizesSubviews(false);

    _containerView = std::make_shared<KSBannerContainerView>(Rect());
    _containerView->setAutoresizingMask(0);
    _containerView->addGestureRecognizer(std::make_shared<TKTapGestureRecognizer>(
        sharedFromThis<KSBannerContainerViewController>(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleBannerContainerTapGesture(recognizer);
            }
        }));
    // The background goes in first, since the banner is placed directly above it.
    _containerView->setBackgroundView(_backgroundView);
    _containerView->setBannerView(_bannerContextView);
    // Handed over last, when the container already has its background and banner in place.
    setView(_containerView);
}

// The quality must match exactly: 100 gives the blurring backdrop, any other value the plain dark
// colour at 0.638 opacity. Both are returned as a plain view, and callers fade either one through
// its alpha.
std::shared_ptr<TKView> KSBannerContainerViewController::_newBackgroundViewWithFrame(const Rect& frame) {
    if (KSGraphicsQuality() == kHighGraphicsQuality) {
        auto backdrop = std::make_shared<TKBackdropView>(frame);
        backdrop->transitionToSettings(
            TKBackdropViewSettings::settingsForPrivateStyle(kBackgroundBackdropStyle));
        // Set after the settings are applied, so this radius replaces whatever radius they
        // brought.
        backdrop->setBlurRadius(TKBackdropView::kDefaultBlurRadius);
        backdrop->setGroupName(KSNotificationCenterViewController::kBackdropGroupName);
        return backdrop;
    }
    auto plain = std::make_shared<TKView>(frame);
    plain->setBackgroundColor(TKColor::withRedGreenBlueAlpha(0, 8.0 / 255, 21.0 / 255, 0.638));
    return plain;
}

// --- The context

void KSBannerContainerViewController::setBannerContextWithReplaceReasonCompletion(
    const std::shared_ptr<KSUIBannerContext>& context, std::int32_t replaceReason,
    std::function<void()> completion) {
    // Setting the current context again loads nothing and just runs the completion, before this
    // method returns. Two null contexts don't count as the same, so clearing an already empty
    // banner still takes the full path.
    if (_bannerContext && _bannerContext == context) {
        if (completion) {
            completion();
        }
        return;
    }
    // Stored before the remote content has loaded, so canPullDown answers for the new item while
    // the banner may still show the old one.
    _bannerContext = context;
    // Called for its loading: the callback below reads _bannerContextView directly and needs it to
    // exist.
    bannerContextView();
    const std::weak_ptr<KSBannerContainerViewController> weakSelf =
        sharedFromThis<KSBannerContainerViewController>();
    // The caller's completion runs even when the controller has gone by then, so a caller waiting
    // on it isn't left hanging; just the work on the view is skipped.
    _loadRemoteViewControllersWithCompletion(
        [weakSelf, context, replaceReason, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                const auto view = self->_bannerContextView;
                view->setSeparatorVisible(true);
                view->setBackgroundImage(self->_backgroundImage);
                view->setBannerContextWithReplaceReason(context, replaceReason);
                // Must follow the new context, because the heights are measured from the content
                // the view now holds.
                self->_updateMaximumHeights();
            }
            if (completion) {
                completion();
            }
        });
}

void KSBannerContainerViewController::_setButtonViewController(
    const std::shared_ptr<KSBannerButtonViewController>& controller) {
    // The member is emptied before the old buttons are taken out, so height questions asked during
    // the removal no longer count them. Their delegate goes first, which keeps them from calling
    // back on the way out.
    if (const auto current = std::exchange(_buttonViewController, nullptr)) {
        current->setDelegate(nullptr);
        _removeChildViewControllerWithCleanup(current, [this] {
            _bannerContextView->setPullDownBottomOverhangHeight(0);
            _bannerContextView->setPullDownViewHeight(0);
            _bannerContextView->setPullDownView(nullptr);
        });
    }
    // Assigned before the child is added, because the setup below asks _pullDownViewHeight, which
    // reads this member.
    _buttonViewController = controller;
    if (!controller) {
        return;
    }
    controller->setDelegate(sharedFromThis<KSBannerContainerViewController>());
    _addChildViewControllerWithSetup(controller, [this, controller] {
        _bannerContextView->setPullDownView(controller->view());
        _bannerContextView->setPullDownBottomOverhangHeight(0);
        _bannerContextView->setPullDownViewHeight(_pullDownViewHeight());
    });
}

void KSBannerContainerViewController::_setInteractiveViewControllerAnimated(
    const std::shared_ptr<TKViewController>& controller, bool animated) {
    // Animated, the new content fades in over what the banner pulls down: the
    // old content only leaves as a child, and the buttons stay where they are.
    const bool swapping = animated && controller && (_interactiveViewController || _buttonViewController);
    // Emptied only after the swap has been decided, as that decision looks at the old content.
    const auto previous = std::exchange(_interactiveViewController, nullptr);
    if (previous && swapping) {
        _removeChildViewControllerWithCleanup(previous, nullptr);
    } else if (previous) {
        // The delegates are cleared before the removal, so the departing content can't report to a
        // banner that has moved on.
        if (const auto field = std::dynamic_pointer_cast<NCNotificationTextInputViewController>(previous)) {
            field->setTextInputDelegate(nullptr);
        }
        auto* host = dynamic_cast<NCInteractiveNotificationHostInterface*>(previous.get());
        if (host) {
            host->setInteractiveHostDelegate({});
        }
        _removeChildViewControllerWithCleanup(previous,
                                              [this] { _bannerContextView->setPullDownView(nullptr); });
        // Disconnected last, once its view is out of the banner and the controller has left its
        // parent. The shared pointer in previous keeps the host alive up to here.
        if (host && host->canDisconnect()) {
            host->disconnectInteractiveHost();
        }
    }
    // The flag belongs to the content, not to the banner: cleared here, it lets the next
    // appearance notice reach the new host.
    _notifiedAppeared = false;
    if (controller && !swapping) {
        // The interactive content takes the place of the buttons.
        _setButtonViewController(nullptr);
    }
    // Set before the delegates and heights below, which find the new content through
    // _interactiveHost.
    _interactiveViewController = controller;
    if (!controller) {
        _bannerContextView->setPullDownBottomOverhangHeight(0);
        _bannerContextView->setPullDownViewHeight(0);
        return;
    }
    const auto self = sharedFromThis<KSBannerContainerViewController>();
    if (const auto field = std::dynamic_pointer_cast<NCNotificationTextInputViewController>(controller)) {
        field->setTextInputDelegate(self);
    }
    if (auto* host = _interactiveHost()) {
        host->setInteractiveHostDelegate(self);
    }
    // Loaded outside the swap's animation, which would animate the making of its views.
    const auto view = controller->view();
    _addChildViewControllerWithSetup(controller, [this, view, swapping] {
        _bannerContextView->replacePullDownViewWithViewAnimated(view, swapping);
        // The overhang is kept apart from the pull-down height. A host preferring 300 with an
        // overhang of 20 gives an overhang of 20 and a height of 280, if the banner has room for
        // it. Content that isn't a host gets 0 for the overhang.
        const auto heights = [this] {
            const auto* host = _interactiveHost();
            _bannerContextView->setPullDownBottomOverhangHeight(host ? host->bottomOverhangHeight() : 0);
            _bannerContextView->setPullDownViewHeight(_pullDownViewHeight());
        };
        // In a swap the banner grows or shrinks to the new content within the animation; otherwise
        // the heights apply at once.
        if (swapping) {
            TKView::animateWithDurationAnimations(kInteractiveSwapDuration, heights);
        } else {
            heights();
        }
    });
}

// Null both when there is no interactive content and when the content isn't a host, so callers
// must test the result. The pointer is borrowed from _interactiveViewController and mustn't
// outlive it.
NCInteractiveNotificationHostInterface* KSBannerContainerViewController::_interactiveHost() const {
    return dynamic_cast<NCInteractiveNotificationHostInterface*>(_interactiveViewController.get());
}

// Reached from the pull-down and from viewDidAppear, whichever comes first. The flag is set before
// the host is called, so a host that causes another call from within its handler isn't told twice.
void KSBannerContainerViewController::_notifyInteractiveViewControllerAppearedIfNecessary() {
    auto* host = _interactiveHost();
    if (!host || _notifiedAppeared) {
        return;
    }
    _notifiedAppeared = true;
    host->interactiveNotificationDidAppear();
}

// The order is that of view controller containment: appearance begins, the child is added, its
// view is installed by setup, then the child is told it has moved and appearance ends. Begin and
// end must stay paired, or the child is left halfway through appearing. A null child returns
// without running setup.
void KSBannerContainerViewController::_addChildViewControllerWithSetup(
    const std::shared_ptr<TKViewController>& child, const std::function<void()>& setup) {
    if (!child) {
        return;
    }
    child->beginAppearanceTransitionAnimated(true, false);
    addChildViewController(child);
    setup();
    child->didMoveToParentViewController(sharedFromThis<KSBannerContainerViewController>());
    child->endAppearanceTransition();
}

// Mirrors the adding: the child is told it will leave before cleanup takes its view out, and loses
// its parent afterwards. Callers clear their own member first, so the child is kept alive by their
// local pointer.
void KSBannerContainerViewController::_removeChildViewControllerWithCleanup(
    const std::shared_ptr<TKViewController>& child, const std::function<void()>& cleanup) {
    if (!child) {
        return;
    }
    child->beginAppearanceTransitionAnimated(false, false);
    child->willMoveToParentViewController(nullptr);
    cleanup();
    child->removeFromParentViewController();
    child->endAppearanceTransition();
}

// Interactive content is enough by itself; otherwise the item must offer at least one sub-action.
// The answer follows the context and doesn't depend on the buttons having been created.
bool KSBannerContainerViewController::canPullDown() const {
    if (_interactiveViewController) {
        return true;
    }
    const auto item = _bannerContext ? _bannerContext->item() : nullptr;
    return item && !item->subActions().empty();
}

bool KSBannerContainerViewController::showsKeyboard() const {
    const auto* host = _interactiveHost();
    return host && host->showsKeyboard();
}

// --- Heights

double KSBannerContainerViewController::_bannerContentHeight() {
    // The content is measured against the portrait screen in every orientation, so rotating
    // doesn't change this figure.
    const auto screen = KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait);
    return bannerContextView()->sizeThatFits(screen.size).height;
}

// What the banner keeps for itself when space is short. Content that fits in 50 under a minimum of
// 64 takes 50; content of 90 gives way down to 64.
double KSBannerContainerViewController::_minimumBannerContentHeight() {
    return std::min(_bannerContentHeight(), bannerContextView()->minimumHeight());
}

// Interactive content wins over the buttons, and zero means there is nothing to pull down. The
// host's overhang is subtracted because it is passed to the banner separately.
double KSBannerContainerViewController::_preferredPullDownViewHeight() {
    if (const auto* host = _interactiveHost()) {
        return host->preferredContentHeight() - host->bottomOverhangHeight();
    }
    return _buttonViewController ? _buttonViewController->preferredContentSize().height : 0;
}

// The height the banner would like with unlimited room: content of 90 plus a pull-down of 200
// gives 290. It never falls below the view's minimum, and the screen limit is applied by the
// caller.
double KSBannerContainerViewController::preferredMaximumHeight() {
    return std::max(bannerContextView()->minimumHeight(),
                    _bannerContentHeight() + _preferredPullDownViewHeight());
}

// Depends on _maximumBannerHeight being up to date. With a maximum of 352 and 64 kept for the
// banner, content preferring 400 gets 288, while content preferring 200 gets all of it. A negative
// preference counts as 0.
double KSBannerContainerViewController::_pullDownViewHeight() {
    return std::min(std::max(_preferredPullDownViewHeight(), 0.0),
                    _maximumBannerHeight - _minimumBannerContentHeight());
}

// Portrait stands in while the container isn't in a window.
TKInterfaceOrientation KSBannerContainerViewController::_windowOrientation() const {
    const auto window = _containerView ? _containerView->window() : nullptr;
    return window ? window->interfaceOrientation() : TKInterfaceOrientation::Portrait;
}

void KSBannerContainerViewController::_updateMaximumHeights() {
    _updateMaximumHeightsWithOrientation(_windowOrientation());
}

void KSBannerContainerViewController::_updateMaximumHeightsWithOrientation(
    TKInterfaceOrientation orientation) {
    // Comes first because it loads the view, and _containerView doesn't exist until then.
    const auto view = bannerContextView();
    const Rect screen = KSMainScreenBoundsForOrientation(orientation);
    // A keyboard frame as tall as the screen is taken to lie on its side, with its width as the
    // thickness. On a screen 568 high, a frame 320 wide and 216 high takes 216 and leaves 352; on
    // one 320 high, a frame 162 wide and 568 high takes 162 and leaves 158.
    const double keyboardHeight =
        _keyboardFrame.height() < screen.height() ? _keyboardFrame.height() : _keyboardFrame.width();
    _containerView->setMaximumHeight(screen.height() - keyboardHeight);

    _maximumBannerHeight = std::min(_containerView->maximumHeight(), preferredMaximumHeight());
    // Asked before and after the new maximum is set, since the answer may change with it. A banner
    // that counts as pulled down on either side is resized below.
    const bool wasPulledDown = view->isPulledDown();
    view->setMaximumHeight(_maximumBannerHeight);
    const bool isPulledDownNow = view->isPulledDown();
    // Has to come after _maximumBannerHeight is updated, from which the pull-down height is worked
    // out.
    view->setPullDownViewHeight(_pullDownViewHeight());
    if (auto* host = _interactiveHost()) {
        host->setMaximumHeight(std::max(0.0, _maximumBannerHeight - _minimumBannerContentHeight()));
    }
    Rect frame = view->frame();
    // A pulled-down banner is fitted to the new maximum, while one at rest keeps its height. A
    // frame with no height yet is left alone, so a banner that hasn't been laid out doesn't jump
    // to full size.
    if ((wasPulledDown || isPulledDownNow) && std::abs(frame.height()) > kFloatEpsilon) {
        frame.size.height = _maximumBannerHeight;
        view->setFrame(frame);
    }
}

// --- Pulling

void KSBannerContainerViewController::setBannerPullDisplacement(double displacement) {
    const auto view = bannerContextView();
    Rect frame = view->frame();
    // An upward pull slides the banner off the top without changing its height.
    if (displacement < 0) {
        frame.origin.y = displacement;
    } else {
        const double maximum = view->maximumHeight();
        double height = view->minimumHeight() + displacement;
        // With a minimum of 64 and a maximum of 200, a pull of 171 asks for 235; the 35 beyond the
        // maximum count for 5, so the banner becomes 205 high.
        if (height > maximum) {
            height = maximum + (height - maximum) / kOverPullResistance;
        }
        // Once pulled down, the banner can still stretch but doesn't shrink below its maximum
        // under a smaller pull.
        if (view->isPulledDown()) {
            height = std::max(height, maximum);
        }
        frame.size.height = height;
        frame.origin.y = 0;
    }
    view->setFrame(frame);
    double percentage;
    // A banner with nothing to pull down, or one already down, is rated by how much of it is on
    // screen: 64 high, pushed up by 16, with a maximum of 64 gives 0.75. In the remaining case the
    // view rates the progress of the pull itself.
    if (!canPullDown() || view->isPulledDown()) {
        percentage =
            _maximumBannerHeight > 0 ? (frame.height() - std::abs(frame.minY())) / _maximumBannerHeight : 0;
    } else {
        percentage = view->percentPulledDown();
    }
    setBannerPullPercentage(percentage);
}

void KSBannerContainerViewController::setBannerPullPercentage(double percentage) {
    const auto view = bannerContextView();
    // Just content that shows a keyboard dims the screen and takes over its touches as the pull
    // proceeds. For other banners the background's alpha and the modal state stay as they were.
    if (canPullDown() && showsKeyboard()) {
        _backgroundView->setAlpha(percentage);
        _containerView->setModal(percentage > 0);
    }
    // The background and inlay follow the banner's lower edge, which the pull has just moved.
    _containerView->setNeedsLayout();
    if (percentage >= 1) {
        Rect frame = view->frame();
        // Raises a shorter banner to the maximum but keeps an overstretched one: 205 stays 205
        // against a maximum of 200.
        frame.size.height = std::max(frame.height(), _maximumBannerHeight);
        view->setFrame(frame);
        // A banner with nothing beneath it also reaches 1 when fully visible, and that must not be
        // reported as a pull-down.
        if (canPullDown()) {
            noteDidPullDown();
        }
    }
}

void KSBannerContainerViewController::noteDidPullDown() {
    if (_pulledDown) {
        return;
    }
    // Set before anything is called out to, so a delegate or host that moves the banner again
    // can't start a second round.
    _pulledDown = true;
    // Held from here on; pushing the banner back up doesn't release it.
    _resignActiveAssertion->acquire();
    if (isUILocked()) {
        if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
            backlight->resetLockScreenIdleTimerWithDuration(-1);
            backlight->resetIdleTimerAndUndimForSource(kBacklightSourceBanner);
        }
    }
    // The content learns of its appearance before the delegate hears of the pull-down.
    _notifyInteractiveViewControllerAppearedIfNecessary();
    if (const auto delegate = _delegate.lock()) {
        delegate->bannerViewControllerDidPullDown(*this);
    }
}

// --- The keyboard

void KSBannerContainerViewController::_keyboardWillChange(const Notification& notification) {
    const Value& userInfo = notification.userInfo();
    // Without an end frame there is nothing to fit to, and the last known keyboard frame stays in
    // force.
    if (userInfo[TKKeyboardFrameEndUserInfoKey].isNull()) {
        return;
    }
    const double duration = userInfo[TKKeyboardAnimationDurationUserInfoKey].doubleValue();
    // Taken before the change runs, for the comparison at the end.
    const double previousMaximum = _maximumBannerHeight;
    const auto change = [&] {
        // Stored even when the view isn't loaded, so the next height update takes the keyboard
        // into account. The maximum doesn't move in that case, and no shrinking is reported.
        _keyboardFrame = TKKeyboardFrameEndFromUserInfo(userInfo);
        if (isViewLoaded()) {
            _updateMaximumHeights();
            // Laid out inside the block so that the background and inlay move along with the
            // keyboard's animation instead of jumping afterwards.
            _containerView->layoutIfNeeded();
        }
    };
    if (duration != 0) {
        TKView::animateWithDurationAnimations(duration, change);
    } else {
        change();
    }
    // Reports just a loss of height beyond the tolerance: going from 352 to 300 is reported,
    // growing or staying the same isn't.
    if (floatGreaterThanFloat(previousMaximum, _maximumBannerHeight)) {
        if (const auto delegate = _delegate.lock()) {
            delegate->bannerViewControllerDidShrinkForKeyboard(*this);
        }
    }
}

// --- Geometry

Rect KSBannerContainerViewController::_bannerFrameForOrientation(TKInterfaceOrientation orientation) {
    // The frame spans the full width at the top of the screen and keeps the banner's current
    // height, so a pulled-down banner stays down through a rotation. The portrait bounds are
    // turned for landscape: 320 by 568 becomes 568 by 320.
    const auto view = bannerContextView();
    Rect bounds = KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait);
    if (orientation == TKInterfaceOrientation::LandscapeLeft ||
        orientation == TKInterfaceOrientation::LandscapeRight) {
        bounds.size = Size{bounds.height(), bounds.width()};
    }
    const double height = std::max(view->minimumHeight(), view->frame().height());
    const double width = bounds.width();
    return Rect::make(bounds.minX() + (bounds.width() - width) / 2, 0, width, height);
}

Rect KSBannerContainerViewController::_bannerFrame() {
    return _bannerFrameForOrientation(_windowOrientation());
}

void KSBannerContainerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const std::weak_ptr<KSBannerContainerViewController> weakSelf =
        sharedFromThis<KSBannerContainerViewController>();
    const auto alongside = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        const TKInterfaceOrientation orientation = self->_windowOrientation();
        // The frame takes the new width with the old height; the update that follows then refits
        // the height if the banner is pulled down.
        self->bannerContextView()->setFrame(self->_bannerFrameForOrientation(orientation));
        self->_updateMaximumHeightsWithOrientation(orientation);
        self->bannerContextView()->layoutIfNeeded();
    };
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(alongside, nullptr)) {
        alongside(*coordinator);
    }
}

void KSBannerContainerViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    // The window's bounds are applied on each layout pass because the container doesn't resize by
    // itself. Outside a window the frames are left as they are.
    if (const auto window = _containerView ? _containerView->window() : nullptr) {
        _containerView->setFrame(window->bounds());
        _backgroundView->setFrame(window->bounds());
    }
}

void KSBannerContainerViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    // Covers a banner that was already fully down when its view appeared. The member is tested
    // directly so that asking doesn't load the view.
    if (_bannerContextView && _bannerContextView->percentPulledDown() >= 1) {
        _notifyInteractiveViewControllerAppearedIfNecessary();
    }
}

TKInterfaceOrientation KSBannerContainerViewController::preferredInterfaceOrientationForPresentation() const {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// --- Invalidation

void KSBannerContainerViewController::invalidate() {
    // Needs a shared owner, as the removals below pass the controller itself. Repeated calls end
    // here, so the observers are removed and the idle timer reset at most once.
    if (_invalidated) {
        return;
    }
    _invalidated = true;
    if (std::exchange(_listensForRaiseGesture, false)) {
        KSShellServices::current().backlight().motionGestureController()->removeGestureObserver(
            sharedFromThis<KSBannerContainerViewController>());
    }
    if (_joinedWindowClients) {
        _joinedWindowClients = false;
        if (const auto windows = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
            windows->removeWindowClient(sharedFromThis<KSBannerContainerViewController>());
        }
    }
    // Puts back the lock screen idle timer that noteDidPullDown changed. This also runs for a
    // banner that was never pulled down.
    if (isUILocked()) {
        if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists()) {
            backlight->resetLockScreenIdleTimer();
        }
    }
    _resignActiveAssertion->relinquish();
}

// --- Transitions

std::shared_ptr<TKViewControllerAnimatedTransitioning> KSBannerContainerViewController::
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>& presented,
        const std::shared_ptr<TKViewController>& presenting, const std::shared_ptr<TKViewController>&) {
    // The controller animates just its own presentation; for any other controller it returns null.
    if (presented.get() != this) {
        return nullptr;
    }
    // Kept for animateTransition, which adjusts the orientation through it, and for
    // animationEnded, which passes the outcome on to it.
    _presentationController = _presentationControllerFor(presenting);
    return sharedFromThis<KSBannerContainerViewController>();
}

std::shared_ptr<TKViewControllerAnimatedTransitioning>
KSBannerContainerViewController::animationControllerForDismissedController(
    const std::shared_ptr<TKViewController>& dismissed) {
    if (dismissed.get() != this) {
        return nullptr;
    }
    return sharedFromThis<KSBannerContainerViewController>();
}

std::shared_ptr<KSBulletinWindowPresentationController> KSBannerContainerViewController::
    presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<TKViewController>& presented,
        const std::shared_ptr<TKViewController>& presenting, const std::shared_ptr<TKViewController>&) {
    if (presented.get() != this) {
        return nullptr;
    }
    return _presentationControllerFor(presenting);
}

std::shared_ptr<KSBulletinWindowPresentationController>
KSBannerContainerViewController::_presentationControllerFor(
    const std::shared_ptr<TKViewController>& presenting) {
    return std::make_shared<KSBulletinWindowPresentationController>(
        sharedFromThis<KSBannerContainerViewController>(), presenting);
}

// The direction is read from the destination: when this controller is the one being shown, it is a
// presentation. No context counts as a dismissal.
TimeInterval KSBannerContainerViewController::transitionDuration(
    const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) {
    if (!transitionContext) {
        return kDismissalDuration;
    }
    const auto destination = transitionContext->viewControllerForKey(TKTransitionContextToViewControllerKey);
    return destination.get() == this ? kPresentationDuration : kDismissalDuration;
}

void KSBannerContainerViewController::animateTransition(
    const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) {
    const auto self = sharedFromThis<KSBannerContainerViewController>();
    const bool presenting =
        transitionContext->viewControllerForKey(TKTransitionContextToViewControllerKey).get() == this;
    const TimeInterval duration = transitionDuration(transitionContext);
    const auto view = bannerContextView();
    // The presenter holds the context until it completes; the animation's
    // completion must not (the finished animation stays with the banner's layer).
    const std::weak_ptr<TKViewControllerContextTransitioning> weakContext = transitionContext;
    // Holds no reference to the controller or the context. If the presenter has dropped the
    // context, there is nothing left to complete; a cancelled transition is reported as not
    // completed.
    const auto complete = [weakContext](bool) {
        if (const auto context = weakContext.lock()) {
            context->completeTransition(!context->transitionWasCancelled());
        }
    };
    const auto center = NotificationCenter::defaultCenter();
    // Remembered because animationEnded isn't told which way the transition went.
    _transitionPresents = presenting;
    if (presenting) {
        const auto container = transitionContext->containerView();
        if (_presentationController) {
            _presentationController
                ->_adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
                    container ? container->window() : nullptr, self,
                    transitionContext->viewControllerForKey(TKTransitionContextFromViewControllerKey));
        }
        const Rect bannerFrame = _bannerFrame();
        // Just above the top edge: a banner 64 high at 0 starts at -64.
        const Rect startFrame = bannerFrame.offsetBy(0, -bannerFrame.minY() - bannerFrame.height());
        const Rect startInWindow = this->view()->convertRectToView(startFrame, nullptr);
        // Posted before the view joins the container, and the frame sent is the starting one above
        // the screen, not the resting place.
        center->post(std::string(KSBulletinWindowWillPresentBulletinNotification), self,
                     Value(Value::Dictionary{{std::string(KSBulletinPresentationAnimatorKey), Value(self)},
                                             {std::string(KSBulletinPresentationFrameKey),
                                              KSBulletinPresentationFrameValue(startInWindow)}}));
        // The starting state must not animate, even if the caller is inside an animation. Laying
        // out here settles the views at the start, so that the animation below has just the move
        // to show.
        TKView::performWithoutAnimation([&] {
            if (container) {
                this->view()->setFrame(container->bounds());
                container->addSubview(this->view());
            }
            view->setFrame(startFrame);
            _containerView->layoutIfNeeded();
            _backgroundView->setAlpha(0);
        });
        // Only a banner that asks for modal presentation brings the dimming in with it. For others
        // the background stays clear until a pull changes its alpha.
        const bool modal = view->bannerContext() && view->bannerContext()->requestsModalPresentation();
        // The animations block borrows locals by reference and therefore has to run before this
        // method returns. The completion runs later and carries its own weak pointer.
        TKView::animateWithDurationAnimationsCompletion(
            duration,
            [&] {
                view->setFrame(bannerFrame);
                _containerView->layoutIfNeeded();
                if (modal) {
                    _backgroundView->setAlpha(1);
                }
            },
            complete);
        return;
    }
    center->post(std::string(KSBulletinWindowWillDismissBulletinNotification), self,
                 Value(Value::Dictionary{{std::string(KSBulletinPresentationAnimatorKey), Value(self)}}));
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [&] {
            // Moves the banner up by its own height through the transform, which leaves the bounds
            // that are read here unchanged.
            view->setTransform(AffineTransform::makeTranslation(0, -view->bounds().height()));
            _backgroundView->setAlpha(0);
        },
        complete);
}

// Forwards the outcome to the presentation controller made for the presentation, choosing the call
// by the direction noted in animateTransition. Without one there is nobody to tell.
void KSBannerContainerViewController::animationEnded(bool transitionCompleted) {
    if (!_presentationController) {
        return;
    }
    if (_transitionPresents) {
        _presentationController->presentationTransitionDidEnd(transitionCompleted);
    } else {
        _presentationController->dismissalTransitionDidEnd(transitionCompleted);
    }
}
