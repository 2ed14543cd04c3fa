/*
 * Runs a container that shows one main page at a time (search, the today list or the
 * notifications) and carries a change of mode through to its children and delegate. A change
 * starts either in _setCurrentModeAnimatedInteractiveAnimationsCompletion, whose transition
 * context calls back as it begins, reverses and finishes, or in the layout view's paging. Both
 * record the from and to modes with their children, and the appearance helpers read that record
 * until it is cleared at the end. Those helpers also tell search when it is presented or
 * dismissed. Loading the view builds the today list controller and the children, so methods that
 * need them call view() first. The free functions at the end answer questions about the one shared
 * controller.
 */
#include "search/KSSearchEtceteraIsolatedViewController.h"

#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"

#include "base/KSApplicationTestingManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSSearchApplicationsDataSource.h"
#include "search/KSSearchEtceteraBlurringPullTransitionAnimator.h"
#include "search/KSSearchEtceteraBlurringPushTransitionAnimator.h"
#include "search/KSSearchEtceteraDateViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraNotificationsLayoutContentView.h"
#include "search/KSSearchEtceteraPercentDrivenInteractiveTransition.h"
#include "search/KSSearchEtceteraSearchLayoutContentView.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"
#include "search/KSSearchEtceteraTransitionUtilities.h"
#include "search/KSWidgetController.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSSearchableIcons.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "foundation/Value.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "kestrinefoundation/KSFLockScreenAlternateDateLabel.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "searchui/QSUISearchViewController.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "usernotifications/NCNotificationListViewController.h"
#include "widgets/WGWeatherWidgetViewController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <algorithm>
#include <utility>

namespace {

// The search library is told a presentation source as its number.
std::int64_t searchLibraryValue(KSSearchPresentationSource source) {
    return static_cast<std::int64_t>(source);
}

// Recorded when a pull to search is called off, in notePullToSearchCancelled.
constexpr KSSearchDismissalReason kSwipeUpDismissalReason = 3;

// The home screen as the main workspace reaches it; none before the workspace is made.
std::shared_ptr<KSHomeScreenWorkspaceProvider> homeScreenOfTheWorkspace() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().homeScreen : nullptr;
}
// The performance test that focuses the search field on the today page and leaves search again.
constexpr const char* kFocusSearchFieldTestName = "TodayViewFocusSearchFieldToQuesa";

// Will-disappear is passed on only from these two states, so a second call for a child already on
// its way out does nothing.
bool isAppearingOrAppeared(TKViewControllerAppearState state) {
    return state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
}

// Will-appear is passed on only from these two states: a child halfway through disappearing can be
// turned back, while one that is appearing or has appeared is left alone.
bool isDisappearedOrDisappearing(TKViewControllerAppearState state) {
    return state == TKViewControllerAppearState::Disappeared || state == TKViewControllerAppearState::Disappearing;
}

} // namespace

// The controller has to live in a shared_ptr, because loadView, the child setters and the
// transitions hand out pointers to it through sharedFromThis.
std::shared_ptr<KSSearchEtceteraIsolatedViewController> KSSearchEtceteraIsolatedViewController::create() {
    return std::make_shared<KSSearchEtceteraIsolatedViewController>();
}

// The queries at the end use the result without a null check, so a controller has to come back on
// every call.
std::shared_ptr<KSSearchEtceteraIsolatedViewController>
KSSearchServices::searchEtceteraIsolatedViewController() {
    return _made(_searchEtceteraIsolatedViewController, &KSSearchEtceteraIsolatedViewController::create);
}

// No shared owner exists while the constructor runs, so these callbacks hold a bare this, unlike
// the weak pointers used later. They can arrive before the view is loaded; the methods they call
// check the date child, the today list controller and the today page for null.
KSSearchEtceteraIsolatedViewController::KSSearchEtceteraIsolatedViewController() {
    const auto screen = TKScreen::mainScreen();
    // Without a main screen the device counts as not being a pad.
    _runningOnPad = screen && screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
    // Delivered on the main queue; the token ends with the controller, so no
    // delivery reaches it afterwards.
    _systemNotifications = SystemNotificationCenter::sharedInstance();
    _overlayCalendarToken = _systemNotifications->registerDispatch(
        KSFLockScreenAlternateDateLabel::kOverlayCalendarChangedNotification, DispatchQueue::main(),
        [this](int) { _updateAlternateDateLabel(); });
    // A new text size moves the today list's insets; the token ends with the controller.
    _contentSizeCategoryToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKContentSizeCategoryDidChangeNotification), nullptr, nullptr,
        [this](const Notification&) { updateTodayViewContentInsets(); });
}

KSSearchEtceteraIsolatedViewController::~KSSearchEtceteraIsolatedViewController() {
    _systemNotifications->cancel(_overlayCalendarToken);
    NotificationCenter::defaultCenter()->removeObserver(_contentSizeCategoryToken);
}

// --- Modes and style

void KSSearchEtceteraIsolatedViewController::setCurrentMode(KSSearchEtceteraViewControllerModes mode) {
    // Even this unanimated change goes through a transition context, so the delegate and the
    // children hear of it in the same way as for an animated one.
    _setCurrentModeAnimatedInteractiveAnimationsCompletion(mode, false, false, nullptr, nullptr);
}

// The current mode stays as it is. Before the view is loaded only the field is set, and loadView
// hands it to the layout view later.
void KSSearchEtceteraIsolatedViewController::setCurrentStyle(KSSearchEtceteraStyle style) {
    if (style == _currentStyle) {
        return;
    }
    _currentStyle = style;
    if (_layoutView) {
        _layoutView->setCurrentStyle(style);
    }
    _updateTodayViewAppearanceForCurrentStyle();
}

// The first view() runs loadView, which fills _layoutView; without that call the result would be
// null until something else loaded the view.
std::shared_ptr<KSSearchEtceteraLayoutView> KSSearchEtceteraIsolatedViewController::contentView() {
    view();
    return _layoutView;
}

// Only a single mode has a child. A combination, such as today together with notifications, falls
// to the default and gives null, and so does a mode whose child has not been set yet.
std::shared_ptr<TKViewController>
KSSearchEtceteraIsolatedViewController::viewControllerForMode(KSSearchEtceteraViewControllerModes mode) const {
    switch (mode) {
    case KSSearchEtceteraViewControllerModeSearch:
        return _searchChild;
    case KSSearchEtceteraViewControllerModeToday:
        return _todayChild;
    case KSSearchEtceteraViewControllerModeNotifications:
        return _notificationChild;
    default:
        return nullptr;
    }
}

// The context is held from transitionWillBegin to transitionDidFinish. Paging in the layout view
// has no context, so it does not count as transitioning here.
bool KSSearchEtceteraIsolatedViewController::isTransitioning() const {
    return _currentTransition && _currentTransition->isTransitioning();
}

// The delegate is held weakly and supplies the legibility settings, so a new one is asked for them
// at once. Passing null after the old delegate has died counts as no change.
void KSSearchEtceteraIsolatedViewController::setDelegate(
    const std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAppearanceDelegate>& delegate) {
    if (delegate == _delegate.lock()) {
        return;
    }
    _delegate = delegate;
    _updateAccessoryLegibility();
}

// Does not load the view: until then there is no today list controller and the answer is null. The
// setter does load it, so that there is a controller to take the delegate.
std::shared_ptr<WGWidgetGroupViewControllerDelegate> KSSearchEtceteraIsolatedViewController::widgetGroupDelegate() const {
    return _todayListController ? _todayListController->widgetGroupDelegate() : nullptr;
}

void KSSearchEtceteraIsolatedViewController::setWidgetGroupDelegate(
    const std::shared_ptr<WGWidgetGroupViewControllerDelegate>& delegate) {
    view();
    _todayListController->setWidgetGroupDelegate(delegate);
}

bool KSSearchEtceteraIsolatedViewController::widgetsBlurContent() const {
    return _todayListController && _todayListController->widgetsBlurContent();
}

void KSSearchEtceteraIsolatedViewController::setWidgetsBlurContent(bool blur) {
    // loadView makes _todayListController, which is used unchecked on the next line.
    view();
    _todayListController->setWidgetsBlurContent(blur);
}

// --- Search

void KSSearchEtceteraIsolatedViewController::resetSearchView() {
    // With a search delegate, search is dismissed now, with reason 0. Without one the wish is only
    // noted, and the next viewWillAppear takes it up; leaving search in any other way through
    // exitQuesaForReason clears the note.
    if (!isShowingQuesa()) {
        return;
    }
    if (searchDelegate()) {
        dismissSearchViewWithReason(0);
    } else {
        _searchControllerRequestedReset = true;
    }
}

void KSSearchEtceteraIsolatedViewController::dismissSearchViewWithReason(std::int64_t reason) {
    // The delegate is told before the mode starts to change. The same reason is then kept for the
    // transition, so the search child receives it too.
    if (const auto delegate = searchDelegate()) {
        delegate->dismissSearchViewWithReason(reason);
    }
    exitQuesaForReasonAnimatedCompletion(reason, true, nullptr);
}

// If search is already the current mode, the request ends at the first check of the mode change
// and only the delegate hears of the focus.
void KSSearchEtceteraIsolatedViewController::searchFieldDidFocus() {
    if (const auto delegate = searchDelegate()) {
        delegate->searchFieldDidFocus();
    }
    enterQuesaAnimatedCompletion(true, nullptr);
}

void KSSearchEtceteraIsolatedViewController::searchViewDidSelectResultWithURL(const std::string& url) {
    if (const auto delegate = searchDelegate()) {
        delegate->searchViewDidSelectResultWithURL(url);
    }
    // There is no data source when search is not among the supported modes; that case and a
    // refused URL are logged alike. Search is not left here in either case.
    if (!_searchDataSource || !_searchDataSource->openItemWithURL(url)) {
        KSLogCommon().error("Search could not open %@", url);
    }
}

void KSSearchEtceteraIsolatedViewController::enterQuesaAnimatedCompletion(bool animated, Completion completion) {
    enterQuesaAnimatedAnimationBeganCompletion(animated, nullptr, std::move(completion));
}

void KSSearchEtceteraIsolatedViewController::enterQuesaAnimatedAnimationBeganCompletion(bool animated,
                                                                                         Animations animationBegan,
                                                                                         Completion completion) {
    _setCurrentModeAnimatedInteractiveAnimationsCompletion(KSSearchEtceteraViewControllerModeSearch, animated, false,
                                                           std::move(animationBegan), std::move(completion));
}

// Only starts the change. The pull then drives it through updateInteractiveTransitionToSearch, or
// calls it off through notePullToSearchCancelled.
void KSSearchEtceteraIsolatedViewController::enterQuesaInteractively() {
    _setCurrentModeAnimatedInteractiveAnimationsCompletion(KSSearchEtceteraViewControllerModeSearch, true, true,
                                                           nullptr, nullptr);
}

void KSSearchEtceteraIsolatedViewController::exitQuesaForReason(KSSearchDismissalReason reason) {
    exitQuesaForReasonAnimatedAnimationBeganCompletion(reason, false, nullptr, nullptr);
}

void KSSearchEtceteraIsolatedViewController::exitQuesaForReasonAnimatedCompletion(KSSearchDismissalReason reason,
                                                                                   bool animated,
                                                                                   Completion completion) {
    exitQuesaForReasonAnimatedAnimationBeganCompletion(reason, animated, nullptr, std::move(completion));
}

void KSSearchEtceteraIsolatedViewController::exitQuesaForReasonAnimatedAnimationBeganCompletion(
    KSSearchDismissalReason reason, bool animated, Animations animationBegan, Completion completion) {
    // The reason must be stored before the change starts, because the search child's dismissal
    // calls read it while the transition runs. _cleanupTransitionStateTracking clears it again.
    // Leaving search also settles a reset that was still waiting.
    _searchDismissalReasonForThisTransition = reason;
    _searchControllerRequestedReset = false;
    _setCurrentModeAnimatedInteractiveAnimationsCompletion(_nextModeIfResigningCurrentMode(), animated, false,
                                                           std::move(animationBegan), std::move(completion));
}

KSSearchEtceteraViewControllerModes KSSearchEtceteraIsolatedViewController::_nextModeIfResigningCurrentMode() const {
    // The layout view is asked only when the style has both today and notifications, since only
    // then is there a choice of page to return to. Its answer of 0 means it names none, and the
    // default mode is used. A style with search and today alone goes straight to the default mode.
    const auto modes = KSSearchEtceteraSupportedModesForStyle(_currentStyle);
    const bool bothPages = (modes & KSSearchEtceteraViewControllerModeToday) != 0 &&
                           (modes & KSSearchEtceteraViewControllerModeNotifications) != 0;
    if (bothPages && isShowingQuesa() && _layoutView) {
        if (const auto mode = _layoutView->_nextLogicalModeIfResigningSearch(); mode != 0) {
            return mode;
        }
    }
    return _defaultMode;
}

// --- Mode changes as transitions

void KSSearchEtceteraIsolatedViewController::_setCurrentModeAnimatedInteractiveAnimationsCompletion(
    KSSearchEtceteraViewControllerModes mode, bool animated, bool interactive, Animations animations,
    Completion completion) {
    // A request can end before it starts anything: the mode is already current, a change is
    // running, or nothing shows the target yet. In these cases the animations passed in are
    // dropped without being run. A change that does start reports through the context's
    // completion, with true unless it was cancelled.
    if (mode == _currentMode) {
        if (completion) {
            completion(false);
        }
        return;
    }
    // A combination of modes or a mode outside _supportedModes is a caller's mistake. The checks
    // stand after the first return, so a request for the mode already current is not checked.
    KS_ASSERT(KSSearchEtceteraIsSingleMode(mode) && (_supportedModes & mode) != 0,
              "can only change to a single KSSearchEtceteraViewControllerModes value that is included in "
              "supportedModes");
    KS_ASSERT(!animations || animated, "Can't perform animations to a different mode if we aren't animating.");
    KS_ASSERT(!interactive || animated, "Can't proceed interactively to a different mode if we aren't animating.");

    if (isTransitioning()) {
        // A request while a change runs is never queued: it turns the running
        // change around, or is answered at once.
        const auto transition = _currentTransition;
        // A cancelled change is sent forward again when its target is asked for, and a change
        // going forward is cancelled when its old mode is asked for. For example, while today
        // changes to search, a request for today cancels the change. A request for a third mode
        // leaves the running change as it is.
        if (transition->isCancelled() && mode == _transitioningToMode) {
            transition->restartTransition();
        } else if (!transition->isCancelled() && mode == _transitioningFromMode) {
            transition->cancelTransition();
        }
        if (completion) {
            completion(transition->isCancelled());
        }
        return;
    }

    // loadView makes the search and today children, so it has to run before the child is looked up
    // below.
    view();
    // A page whose controller has not been given yet (the notification
    // centre's list before the shell has one) cannot be shown.
    if (!viewControllerForMode(mode)) {
        KSLogFoyer().error("Not changing to mode '%{public}@': nothing shows it yet",
                           KSSearchEtceteraModesDescription(mode));
        if (completion) {
            completion(false);
        }
        return;
    }
    // Recorded before the context is built, because the context takes its children from this
    // record and the callbacks read it. It comes after the last refusal, since a record left
    // behind would make the next paging look like one already under way.
    _trackChangeToMode(mode);
    _updateTodayViewAppearanceForCurrentStyle();

    const auto animator = _animatorForChange(interactive);
    animator->setDestinationMode(mode);
    animator->setTransitionStyle(_currentStyle);

    auto context = std::make_shared<KSViewControllerTransitionContext>();
    context->setDelegate(sharedFromThis<KSSearchEtceteraIsolatedViewController>());
    context->setContainerView(_layoutView);
    context->setAnimator(animator);
    context->setWantsAnimation(animated);
    if (animated && interactive) {
        // The flag outlives this transition. It makes the way back from search use the pull
        // animator too, and tells the block below to restore the today list when search is left.
        _transitionedToSearchInteractively = true;
        context->setInteractor(KSSearchEtceteraPercentDrivenInteractiveTransition::withAnimator(animator));
    }
    context->setViewControllerForKey(_transitioningToChildViewController, TKTransitionContextToViewControllerKey);
    context->setViewForKey(_transitioningToChildViewController->view(), TKTransitionContextToViewKey);
    // The target's child was checked above, but the old mode may have none, for instance when no
    // page was shown yet. Its two keys then stay unset.
    if (_transitioningFromChildViewController) {
        context->setViewControllerForKey(_transitioningFromChildViewController,
                                         TKTransitionContextFromViewControllerKey);
        context->setViewForKey(_transitioningFromChildViewController->view(), TKTransitionContextFromViewKey);
    }

    // The context keeps the block and this controller keeps the context in _currentTransition, so
    // a strong pointer here would let the two hold each other alive.
    std::weak_ptr<KSSearchEtceteraIsolatedViewController> weakSelf =
        sharedFromThis<KSSearchEtceteraIsolatedViewController>();
    context->animateAlongsideTransitionCompletion(
        [weakSelf, mode, animated, animations = std::move(animations)](const TKViewControllerTransitionCoordinator& c) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // _currentMode changes here, alongside the animation and not at its end. If the change
            // has been cancelled when the block runs, the old mode is set instead.
            self->_setModeAnimated(c.isCancelled() ? self->_transitioningFromMode : self->_transitioningToMode,
                                   animated);
            // Here mode is the one first asked for, so this runs when search is being left after a
            // pull. Clearing the flag gives later changes the push animator again.
            if (self->_transitionedToSearchInteractively && mode != KSSearchEtceteraViewControllerModeSearch) {
                self->_transitionedToSearchInteractively = false;
                self->_todayListController->restoreTodayListAfterPullAnimated(animated);
            }
            self->_returnToRootViewControllerForSearchIfNeeded(animated);
            if (animations) {
                animations();
            }
        },
        [completion = std::move(completion)](const TKViewControllerTransitionCoordinator& c) {
            if (completion) {
                completion(!c.isCancelled());
            }
        });
    // From here on the context calls back into this controller, so its delegate, animator, keys
    // and blocks must all be in place.
    context->startTransition();
}

// A custom animator from the delegate wins. Otherwise the pull animator serves both an interactive
// change and the way back from a search opened by one. The interactive argument is tested as well
// as the flag, because on the opening pull the flag is set only after this call.
std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning>
KSSearchEtceteraIsolatedViewController::_animatorForChange(bool interactive) {
    if (const auto delegate = this->delegate()) {
        if (auto animator = delegate->customAnimator()) {
            return animator;
        }
    }
    if (interactive || _transitionedToSearchInteractively) {
        return std::make_shared<KSSearchEtceteraBlurringPullTransitionAnimator>();
    }
    return std::make_shared<KSSearchEtceteraBlurringPushTransitionAnimator>();
}

// Reads _currentMode as the starting point, so it must run before the mode changes. The children
// are stored as pointers, so the will and did calls of one change reach the same pair even if a
// child is replaced in between.
void KSSearchEtceteraIsolatedViewController::_trackChangeToMode(KSSearchEtceteraViewControllerModes mode) {
    _transitioningFromMode = _currentMode;
    _transitioningToMode = mode;
    _transitioningFromChildViewController = viewControllerForMode(_transitioningFromMode);
    _transitioningToChildViewController = viewControllerForMode(mode);
}

// None in _transitioningFromMode tells the paging callbacks that no change is recorded. Unsetting
// the reason and the source brings their defaults back, so a value given for one change does not
// carry over into the next.
void KSSearchEtceteraIsolatedViewController::_cleanupTransitionStateTracking() {
    _transitioningFromMode = KSSearchEtceteraViewControllerModeNone;
    _transitioningToMode = KSSearchEtceteraViewControllerModeNone;
    _searchDismissalReasonForThisTransition = KSSearchEtceteraUnset;
    _searchViewPresentationSourceForNextTransition = KSSearchPresentationSource::Unset;
    _transitioningFromChildViewController = nullptr;
    _transitioningToChildViewController = nullptr;
}

void KSSearchEtceteraIsolatedViewController::_viewDidMoveToWindow() {
    TKViewController::_viewDidMoveToWindow();
    const auto center = NotificationCenter::defaultCenter();
    // The old observer goes first, so that a move from one window to another leaves just the new
    // window observed, and a view without a window observes none.
    center->removeObserver(this, KSIsolationTankRectDidChangeNotification, nullptr);
    const auto window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    if (!window) {
        return;
    }
    // The navigation bar may stand out of the window while it moves.
    window->setClipsToBounds(false);
    const std::weak_ptr<KSSearchEtceteraIsolatedViewController> weakSelf =
        sharedFromThis<KSSearchEtceteraIsolatedViewController>();
    center->addObserver(weakSelf, std::string(KSIsolationTankRectDidChangeNotification), window,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_isolationTankRectDidChange(notification);
                            }
                        });
}

// Turns the tank's left edge into an offset for the today list, held within one window width
// either way. In a window 320 wide, laid out left to right, an x of -40 gives 40, and -400 gives
// 400, which is held at 320. Right to left, the sign is kept, so 40 gives 40. Notifications about
// another window are ignored.
void KSSearchEtceteraIsolatedViewController::_isolationTankRectDidChange(const Notification& notification) {
    const auto view = viewIfLoaded();
    const auto window = view ? view->window() : nullptr;
    if (!window || notification.object() != window) {
        return;
    }
    const bool rightToLeft = view->_shouldReverseLayoutDirection();
    const double originX = notification.userInfo()[KSIsolationTankRectInScreenSpaceKey]["x"].doubleValue();
    const double width = window->bounds().width();
    const double offsetX = std::clamp(rightToLeft ? originX : -originX, -width, width);
    _todayListController->updateSearchViewControllerForIsolationTankOffsetX(offsetX, rightToLeft);
}

void KSSearchEtceteraIsolatedViewController::transitionWillBegin(
    const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    // Stored before anyone is told, because the appearance helpers read its cancelled flag, and a
    // mode request made from the delegate's callback looks for a running change.
    _currentTransition = context;
    _willChangeToModeAnimated(_transitioningToMode, context->isAnimated());
    if (context->isAnimated() && KSApplicationTestingManager::isCurrentTest(kFocusSearchFieldTestName)) {
        // Worked out now and captured by value, because the record it depends on may be cleared by
        // the time the commit handler runs.
        const bool presenting = _isTransitionFromTodayToSearch();
        // The animation's delay ends once its first frame is committed.
        TKLayerTransaction::addCommitHandler([presenting] {
            const auto tests = TKApplicationPerformanceTests::sharedInstance();
            tests->finishedSubTestForTest(presenting ? "present-animation-delay" : "dismiss-animation-delay",
                                          kFocusSearchFieldTestName);
            tests->startedSubTestForTest(presenting ? "presentQuesa" : "dismissQuesa", kFocusSearchFieldTestName);
        });
    }
}

// The first test keeps two null pointers from matching: without a today child and without an old
// child, the comparison alone would hold.
bool KSSearchEtceteraIsolatedViewController::_isTransitionFromTodayToSearch() const {
    return _transitioningFromChildViewController && _transitioningFromChildViewController == _todayChild &&
           _transitioningToChildViewController == _searchChild;
}

// A turn announces a fresh will-change for the mode now headed for. When today to search is
// cancelled, today is announced; when it is restarted, search is. The children's roles swap along
// with it, since the helpers read the cancelled flag again.
void KSSearchEtceteraIsolatedViewController::transitionDidReverse(
    const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _willChangeToModeAnimated(context->isCancelled() ? _transitioningFromMode : _transitioningToMode,
                              context->isAnimated());
}

// Picks the mode the change really ended on and sends the did calls while the record still names
// both children.
void KSSearchEtceteraIsolatedViewController::transitionWillFinish(
    const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    _didChangeToModeAnimated(context->isCancelled() ? _transitioningFromMode : _transitioningToMode,
                             context->isAnimated());
}

void KSSearchEtceteraIsolatedViewController::transitionDidFinish(
    const std::shared_ptr<KSViewControllerTransitionContext>& context) {
    // The direction has to be asked before the record is cleared below. In the test, the end of
    // the way into search starts the timing of the dismissal, and the end of the way back finishes
    // the whole test.
    if (context->isAnimated() && KSApplicationTestingManager::isCurrentTest(kFocusSearchFieldTestName)) {
        const auto tests = TKApplicationPerformanceTests::sharedInstance();
        if (_isTransitionFromTodayToSearch()) {
            tests->finishedSubTestForTest("presentQuesa", kFocusSearchFieldTestName);
            tests->startedSubTestForTest("dismiss-animation-delay", kFocusSearchFieldTestName);
        } else {
            tests->finishedSubTestForTest("dismissQuesa", kFocusSearchFieldTestName);
            tests->finishedTest(kFocusSearchFieldTestName);
        }
    }
    _cleanupTransitionStateTracking();
    _currentTransition = nullptr;
}

// In a transition the delegate hears the will-change before the children and the did-change after
// them, so its two calls enclose theirs.
void KSSearchEtceteraIsolatedViewController::_willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode,
                                                                       bool animated) {
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(*this, mode, animated);
    }
    _propagateLifecycleMethodsOnWillChangeToModeAnimated(animated);
}

void KSSearchEtceteraIsolatedViewController::_setModeAnimated(KSSearchEtceteraViewControllerModes mode, bool animated) {
    _currentMode = mode;
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraIsolatedViewControllerChangingToModeAnimated(*this, mode, animated);
    }
}

void KSSearchEtceteraIsolatedViewController::_didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode,
                                                                      bool animated) {
    _propagateLifecycleMethodsOnDidChangeToModeAnimated(animated);
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*this, mode, animated);
    }
}

// --- Mode changes by paging

void KSSearchEtceteraIsolatedViewController::searchEtceteraLayoutViewWillChangeToMode(
    KSSearchEtceteraLayoutView&, KSSearchEtceteraViewControllerModes mode) {
    // Only the first announcement is recorded, because _transitioningFromMode is set from then on.
    // If the layout view announces again before paging ends, naming the old mode means turning
    // back: after today to notifications, a second call with today has reverse true, and today is
    // the child told to appear.
    if (_transitioningFromMode == KSSearchEtceteraViewControllerModeNone) {
        _trackChangeToMode(mode);
        if (_transitioningFromMode != _transitioningToMode) {
            _updateTodayViewAppearanceForCurrentStyle();
        }
    }
    // Paging that heads for the mode already current is no change, so neither the delegate nor the
    // children hear of it.
    if (_transitioningFromMode == _transitioningToMode) {
        return;
    }
    const bool reverse = mode == _transitioningFromMode;
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(
            *this, reverse ? _transitioningFromMode : _transitioningToMode, false);
    }
    _propagateLifecycleMethodsOnWillChangeToModeAnimatedReverse(false, reverse);
}

void KSSearchEtceteraIsolatedViewController::searchEtceteraLayoutViewDidChangeToMode(
    KSSearchEtceteraLayoutView&, KSSearchEtceteraViewControllerModes mode) {
    // Equal modes, which includes the case where nothing was recorded, mean there is no change to
    // finish, and only the record is cleared.
    if (_transitioningFromMode != _transitioningToMode) {
        const bool reverse = mode == _transitioningFromMode;
        if (const auto delegate = this->delegate()) {
            delegate->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(
                *this, reverse ? _transitioningFromMode : _transitioningToMode, false);
        }
        _propagateLifecycleMethodsOnDidChangeToModeAnimatedReverse(false, reverse);
        // Unlike in a transition, the mode changes here after the children have had their did
        // calls, so _currentMode still names the old page during those.
        _setModeAnimated(mode, false);
    }
    _cleanupTransitionStateTracking();
}

// --- Appearance of the children

void KSSearchEtceteraIsolatedViewController::_propagateLifecycleMethodsOnWillChangeToModeAnimated(bool animated) {
    // The children follow a mode change only while this controller has fully appeared. In any
    // other state its own viewWillAppear and the related methods pass the calls to the child of
    // the current mode, so a change made off screen sends none from here.
    if (appearState() == TKViewControllerAppearState::Appeared) {
        _propagateLifecycleMethodsOnWillChangeToModeAnimatedReverse(
            animated, _currentTransition && _currentTransition->isCancelled());
    }
}

void KSSearchEtceteraIsolatedViewController::_propagateLifecycleMethodsOnDidChangeToModeAnimated(bool animated) {
    if (appearState() == TKViewControllerAppearState::Appeared) {
        _propagateLifecycleMethodsOnDidChangeToModeAnimatedReverse(
            animated, _currentTransition && _currentTransition->isCancelled());
    }
}

// Reverse swaps the two roles, so one record serves both directions. Either child may be missing,
// and the other still gets its call.
void KSSearchEtceteraIsolatedViewController::_propagateLifecycleMethodsOnWillChangeToModeAnimatedReverse(bool animated,
                                                                                                      bool reverse) {
    const auto appearing = reverse ? _transitioningFromChildViewController : _transitioningToChildViewController;
    const auto disappearing = reverse ? _transitioningToChildViewController : _transitioningFromChildViewController;
    if (appearing) {
        _containedViewControllerWillAppear(appearing, animated);
    }
    if (disappearing) {
        _containedViewControllerWillDisappear(disappearing, animated);
        // The today list is covered at once by search.
        if (disappearing == _todayChild && _isSearchChild(appearing)) {
            // When the change finishes, the did-disappear helper finds the list no longer
            // disappearing and does nothing. If the change is turned back instead, the list starts
            // from disappeared and can be told to appear again.
            _containedViewControllerDidDisappear(disappearing, animated);
        }
    }
}

// The helpers check the child's state first, so a child that never got the matching will call is
// passed over here.
void KSSearchEtceteraIsolatedViewController::_propagateLifecycleMethodsOnDidChangeToModeAnimatedReverse(bool animated,
                                                                                                     bool reverse) {
    const auto appearing = reverse ? _transitioningFromChildViewController : _transitioningToChildViewController;
    const auto disappearing = reverse ? _transitioningToChildViewController : _transitioningFromChildViewController;
    if (appearing) {
        _containedViewControllerDidAppear(appearing, animated);
    }
    if (disappearing) {
        _containedViewControllerDidDisappear(disappearing, animated);
    }
}

// The weather child, when the device and the style show it, goes along with whichever page is
// current and comes before it. If the current mode has no child the list is empty, and weather is
// not told either.
std::vector<std::shared_ptr<TKViewController>>
KSSearchEtceteraIsolatedViewController::_eligibleContainedViewControllers() const {
    auto child = viewControllerForMode(_currentMode);
    if (!child) {
        return {};
    }
    if (_weatherChild && _shouldNotifyWeatherWidgetForAppearanceChanges()) {
        return {_weatherChild, std::move(child)};
    }
    return {std::move(child)};
}

bool KSSearchEtceteraIsolatedViewController::_shouldNotifyWeatherWidgetForAppearanceChanges() const {
    return _deviceSupportsWeatherDisplay() && KSSearchEtceteraMetrics::shouldShowWeatherViewForStyle(_currentStyle);
}

bool KSSearchEtceteraIsolatedViewController::isWeatherTodayViewVisible() const {
    return _weatherChild && _weatherChild->isTodayViewVisible();
}

void KSSearchEtceteraIsolatedViewController::_weatherWidgetVisibilityChanged() {
    if (_todayChild) {
        _todayChild->invalidateVisibleWidgets();
    }
}

void KSSearchEtceteraIsolatedViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    const auto navigation = navigationController();
    if (const auto bar = navigation ? navigation->searchNavigationBar() : nullptr; bar && _searchChild) {
        _searchChild->setSearchField(bar->searchField());
    }
    // The waiting reset is taken up before the children are picked below, because the pick goes by
    // _currentMode. A style whose only mode is search has no other page to go to, so search stays.
    if (_searchControllerRequestedReset && isShowingQuesa() &&
        KSSearchEtceteraSupportedModesForStyle(_currentStyle) != KSSearchEtceteraViewControllerModeSearch) {
        exitQuesaForReason(0);
    }
    for (const auto& child : _eligibleContainedViewControllers()) {
        _containedViewControllerWillAppear(child, animated);
    }
    updateTodayViewContentInsets();
}

void KSSearchEtceteraIsolatedViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    for (const auto& child : _eligibleContainedViewControllers()) {
        _containedViewControllerDidAppear(child, animated);
    }
    // The did-appear calls above still read the presentation source from the record, so it is
    // cleared after them.
    _cleanupTransitionStateTracking();
}

void KSSearchEtceteraIsolatedViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    for (const auto& child : _eligibleContainedViewControllers()) {
        _containedViewControllerWillDisappear(child, animated);
    }
}

void KSSearchEtceteraIsolatedViewController::viewDidDisappear(bool animated) {
    TKViewController::viewDidDisappear(animated);
    for (const auto& child : _eligibleContainedViewControllers()) {
        _containedViewControllerDidDisappear(child, animated);
    }
    _cleanupTransitionStateTracking();
}

bool KSSearchEtceteraIsolatedViewController::_isSearchChild(const std::shared_ptr<TKViewController>& child) const {
    return child && child == _searchChild;
}

// A source given for the next transition beats the default and lasts for that one change, since
// the cleanup unsets it.
KSSearchPresentationSource KSSearchEtceteraIsolatedViewController::_presentationSourceForThisTransition() const {
    return _searchViewPresentationSourceForNextTransition != KSSearchPresentationSource::Unset
               ? _searchViewPresentationSourceForNextTransition
               : _defaultSearchViewPresentationSource;
}

KSSearchDismissalReason KSSearchEtceteraIsolatedViewController::_dismissalReasonForThisTransition() const {
    return _searchDismissalReasonForThisTransition != KSSearchEtceteraUnset ? _searchDismissalReasonForThisTransition
                                                                            : _defaultSearchViewDismissalReason;
}

// Without a delegate the answer is yes. The question is put twice for one presentation, in
// will-appear and in did-appear, so the delegate should give the same answer both times; otherwise
// search gets one of the two calls without the other.
bool KSSearchEtceteraIsolatedViewController::_delegateAgreesToPresentFromSource(KSSearchPresentationSource source) {
    const auto delegate = this->delegate();
    return !delegate || delegate->searchEtceteraIsolatedViewControllerShouldPresentSearchFromSource(*this, source);
}

// Each value is taken the first time it is needed and then kept until the did call resets it, so a
// further push or pop during the same transition cannot change how that transition is treated. A
// value never taken reads as false.
void KSSearchEtceteraIsolatedViewController::_captureStateForNavigationControllerTransitionTo(
    const std::shared_ptr<TKViewController>& child) {
    const auto navigation = navigationController();
    if (!_isSearchChild(child) || !navigation) {
        return;
    }
    if (!_interactivePopToSearch) {
        _interactivePopToSearch = navigation->isInteractiveTransition();
    }
    const auto operation = navigation->lastOperation();
    if (!_poppingToSearch) {
        _poppingToSearch = operation == TKNavigationController::Operation::Pop;
    }
    if (!_pushingOverSearch) {
        _pushingOverSearch = operation == TKNavigationController::Operation::Push;
    }
}

void KSSearchEtceteraIsolatedViewController::_resetStateForNavigationControllerTransitionTo(
    const std::shared_ptr<TKViewController>& child) {
    if (_isSearchChild(child)) {
        _interactivePopToSearch.reset();
        _poppingToSearch.reset();
        _pushingOverSearch.reset();
    }
}

bool KSSearchEtceteraIsolatedViewController::_isInteractivePopToSearch(
    const std::shared_ptr<TKViewController>& child) const {
    return _isSearchChild(child) && _interactivePopToSearch.value_or(false);
}

bool KSSearchEtceteraIsolatedViewController::_isPoppingToSearch(const std::shared_ptr<TKViewController>& child) const {
    return _isSearchChild(child) && _poppingToSearch.value_or(false);
}

// Search under a pushed page is still open. The push therefore sends it no dismissal calls, and
// the pop that uncovers it sends no presentation calls.
bool KSSearchEtceteraIsolatedViewController::_isPushingOverSearch(
    const std::shared_ptr<TKViewController>& child) const {
    return _isSearchChild(child) && _pushingOverSearch.value_or(false);
}

// Mode changes and this controller's own appearance can both lead here; the state check lets only
// the first of them count. If the delegate refuses, the search page still appears, but it is not
// told that it is presented and the orientation lock is not taken.
void KSSearchEtceteraIsolatedViewController::_containedViewControllerWillAppear(
    const std::shared_ptr<TKViewController>& child, bool animated) {
    if (!isDisappearedOrDisappearing(child->appearState())) {
        return;
    }
    const auto source = _presentationSourceForThisTransition();
    const bool agreed = _delegateAgreesToPresentFromSource(source);
    _captureStateForNavigationControllerTransitionTo(child);
    if (_isSearchChild(child) && agreed && !_isPoppingToSearch(child)) {
        _searchChild->searchViewWillPresentFromSource(searchLibraryValue(source));
        setOrientationLockOverrideForSearch(true);
    }
    child->beginAppearanceTransitionAnimated(true, animated);
}

void KSSearchEtceteraIsolatedViewController::_containedViewControllerDidAppear(
    const std::shared_ptr<TKViewController>& child, bool) {
    if (child->appearState() != TKViewControllerAppearState::Appearing) {
        return;
    }
    child->endAppearanceTransition();
    if (_isSearchChild(child) && !_isPoppingToSearch(child)) {
        const auto source = _presentationSourceForThisTransition();
        if (_delegateAgreesToPresentFromSource(source)) {
            _searchChild->searchViewDidPresentFromSource(searchLibraryValue(source));
            // Kept only for a presentation the delegate agreed to.
            // KSSearchEtceteraLastPresentationSource reports it while search is showing.
            _lastPresentationSource = source;
            _postVisibilityDidChange();
        }
    }
    // Comes last, because the test for popping above needs the captured values.
    _resetStateForNavigationControllerTransitionTo(child);
}

// The delegate may ask for the will-dismiss call to be put off. The flag remembers this, and the
// call is then made in did-disappear, once the page is gone.
void KSSearchEtceteraIsolatedViewController::_containedViewControllerWillDisappear(
    const std::shared_ptr<TKViewController>& child, bool animated) {
    if (!isAppearingOrAppeared(child->appearState())) {
        return;
    }
    _captureStateForNavigationControllerTransitionTo(child);
    if (_isSearchChild(child) && !_isPushingOverSearch(child)) {
        const auto reason = _dismissalReasonForThisTransition();
        const auto delegate = this->delegate();
        _didDelaySearchWillDismiss =
            delegate && delegate->searchEtceteraIsolatedViewControllerShouldDelaySearchWillDismissWithReason(*this,
                                                                                                              reason);
        if (!_didDelaySearchWillDismiss) {
            _searchChild->searchViewWillDismissWithReason(reason);
        }
    }
    child->beginAppearanceTransitionAnimated(false, animated);
}

void KSSearchEtceteraIsolatedViewController::_containedViewControllerDidDisappear(
    const std::shared_ptr<TKViewController>& child, bool) {
    if (child->appearState() != TKViewControllerAppearState::Disappearing) {
        return;
    }
    child->endAppearanceTransition();
    if (_isSearchChild(child) && !_isPushingOverSearch(child)) {
        const auto reason = _dismissalReasonForThisTransition();
        // A postponed will-dismiss is sent here, just ahead of did-dismiss, so the search child
        // gets the two in the usual order.
        if (_didDelaySearchWillDismiss) {
            _searchChild->searchViewWillDismissWithReason(reason);
            _didDelaySearchWillDismiss = false;
        }
        _searchChild->searchViewDidDismissWithReason(reason);
        _postVisibilityDidChange();
        // Gives up the lock taken when search was about to appear. A push over search does not
        // reach this line, so the lock holds while the pushed page covers it.
        setOrientationLockOverrideForSearch(false);
    }
    _resetStateForNavigationControllerTransitionTo(child);
}

void KSSearchEtceteraIsolatedViewController::_postVisibilityDidChange() {
    // Notification objects are objects; the boolean travels as the user info.
    NotificationCenter::defaultCenter()->post(std::string(KSSearchControllerVisibilityDidChangeNotification),
                                              nullptr, Value(isShowingQuesa()));
}

void KSSearchEtceteraIsolatedViewController::setOrientationLockOverrideForSearch(bool enabled) {
    if (_todayListController) {
        _todayListController->setOrientationLockOverrideForSearch(enabled);
    }
}

// --- Leaving search

void KSSearchEtceteraIsolatedViewController::_returnToRootViewControllerForSearchIfNeeded(bool animated) {
    // Applies when search is being left, and when this controller has disappeared with search
    // still its mode. In the second case no mode change is under way, so the recorded old mode
    // alone would miss it.
    const bool fromSearch = _transitioningFromMode == KSSearchEtceteraViewControllerModeSearch;
    const bool searchWhileGone = isShowingQuesa() && appearState() == TKViewControllerAppearState::Disappeared;
    if (!fromSearch && !searchWhileGone) {
        return;
    }
    bool popped = false;
    if (const auto navigation = navigationController()) {
        // Pops down to the root page: with three controllers on the stack there are two pops. The
        // loop relies on each pop shortening viewControllers() before it returns.
        while (navigation->viewControllers().size() > 1) {
            navigation->popViewControllerAnimated(animated);
            popped = true;
        }
    }
    const bool presented = presentedViewController() != nullptr;
    if (presented) {
        dismissViewControllerAnimatedCompletion(animated, nullptr);
    }
    // A push over search held back its dismissal calls, so they are sent directly once the
    // covering pages are cleared away, will before did. If nothing was popped or dismissed, this
    // is left to the appearance helpers.
    if ((popped || presented) && _searchChild) {
        const auto reason = _dismissalReasonForThisTransition();
        _searchChild->searchViewWillDismissWithReason(reason);
        _searchChild->searchViewDidDismissWithReason(reason);
    }
}

void KSSearchEtceteraIsolatedViewController::containingNavigationControllerDidDisappear() {
    // While this controller presents another one, search and its pages are left as they are.
    if (presentedViewController()) {
        return;
    }
    setOrientationLockOverrideForSearch(false);
    _returnToRootViewControllerForSearchIfNeeded(false);
}

// --- Children

void KSSearchEtceteraIsolatedViewController::loadView() {
    // The order matters. setView comes before the children, because their setters call view(),
    // which would otherwise start loadView again. The today list controller also comes first, as
    // it becomes the today child's delegate.
    _layoutView = KSSearchEtceteraLayoutView::withFrame(Rect{});
    _layoutView->setDelegate(sharedFromThis<KSSearchEtceteraIsolatedViewController>());
    _layoutView->setCurrentStyle(_currentStyle);
    setView(_layoutView);
    _todayListController = std::make_shared<KSSearchEtceteraTodayListController>(
        sharedFromThis<KSSearchEtceteraIsolatedViewController>());
    _createMultiplexedChildViewControllers();
    _cleanupTransitionStateTracking();
    _layoutView->setNeedsLayout();
    const std::weak_ptr<KSSearchEtceteraIsolatedViewController> weakSelf =
        sharedFromThis<KSSearchEtceteraIsolatedViewController>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSApplicationStatusBarWasTappedNotification), nullptr, [weakSelf](const Notification&) {
            // The scrolling runs later on the main queue, after the notification has been
            // delivered. The weak pointer is locked only then, so a controller that has gone in
            // the meantime is skipped.
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_handleStatusBarTap();
                }
            });
        });
}

// Gives only the lists of the current page, leaving out those that do not exist. A notification
// child of another class than the list container adds none, and with no page current the result is
// empty.
std::vector<std::shared_ptr<TKScrollView>> KSSearchEtceteraIsolatedViewController::_scrollViewsForStatusBarTap() const {
    std::vector<std::shared_ptr<TKScrollView>> scrollViews;
    if (currentMode() == KSSearchEtceteraViewControllerModeToday) {
        if (_todayChild) {
            for (const auto& scrollView : {_todayChild->majorScrollView(), _todayChild->minorScrollView()}) {
                if (scrollView) {
                    scrollViews.push_back(scrollView);
                }
            }
        }
    } else if (currentMode() == KSSearchEtceteraViewControllerModeSearch) {
        if (const auto& results = _searchChild ? _searchChild->_resultsView() : nullptr) {
            scrollViews.push_back(results);
        }
    } else if (currentMode() == KSSearchEtceteraViewControllerModeNotifications) {
        // The notifications page shows the list through its container.
        const auto container = std::dynamic_pointer_cast<NCNotificationListContainerViewController>(_notificationChild);
        const auto& list = container ? container->notificationListViewController() : nullptr;
        if (list && list->collectionView()) {
            scrollViews.push_back(list->collectionView());
        }
    }
    return scrollViews;
}

void KSSearchEtceteraIsolatedViewController::_handleStatusBarTap() {
    if (appearState() != TKViewControllerAppearState::Appeared) {
        return;
    }
    for (const auto& scrollView : _scrollViewsForStatusBarTap()) {
        // The top of the content lies at minus the top inset: with an inset of 20 the offset goes
        // to y = -20. The horizontal position is kept, and a list already there is not animated.
        const Point top{scrollView->contentOffset().x, -scrollView->contentInset().top};
        if (scrollView->contentOffset() != top) {
            scrollView->setContentOffsetAnimated(top, true);
        }
    }
}

// Makes the children that _supportedModes asks for. The notifications child is not among them;
// until _setNotificationViewController supplies one, a change to that mode is refused. The date
// child is made whatever the modes.
void KSSearchEtceteraIsolatedViewController::_createMultiplexedChildViewControllers() {
    if ((_supportedModes & KSSearchEtceteraViewControllerModeSearch) != 0) {
        _searchDataSource = std::make_shared<KSSearchApplicationsDataSource>(
            []() -> std::shared_ptr<KSSearchableIcons> {
                // Looked up on each call and not captured, because the home screen may come into
                // being after the data source. Until then the result is null.
                const auto home = homeScreenOfTheWorkspace();
                return home ? home->existingSearchableIcons() : nullptr;
            });
        auto search = std::make_shared<QSUISearchViewController>();
        search->setDataSource(_searchDataSource);
        _setSearchViewController(search);
    }
    if ((_supportedModes & KSSearchEtceteraViewControllerModeToday) != 0) {
        _setTodayViewController(
            KSShellServices::current().search().widgetController()->newWidgetGroupViewController());
        if (_deviceSupportsWeatherDisplay()) {
            _setWeatherViewController(std::make_shared<WGWeatherWidgetViewController>());
        }
    }
    _setDateViewController(KSSearchEtceteraDateViewController::withController());
    _updateAlternateDateLabel();
}

void KSSearchEtceteraIsolatedViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const bool multiLine = KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(_currentStyle);
    if (!_dateChild || multiLine == _dateChild->useMultiLineDate()) {
        return;
    }
    // The old form fades out over the new one.
    const auto label = _dateChild->isViewLoaded() ? _dateChild->dateLabel() : nullptr;
    const auto superview = label ? label->superview() : nullptr;
    std::shared_ptr<TKView> previous;
    // The picture of the old form must be taken before setUseMultiLineDate changes the label. A
    // label outside a window gets no picture, and the form then changes without a fade.
    if (superview && label->window()) {
        previous = KSSearchEtceteraSnapshotViewOfView(label);
        previous->setFrame(label->frame());
        superview->addSubview(previous);
    }
    _dateChild->setUseMultiLineDate(multiLine);
    if (!previous) {
        return;
    }
    // At the start the picture is opaque over a clear label; the two cross over during the size
    // change, or with a duration of 0 when there is no coordinator. The picture is removed once
    // that ends.
    label->setAlpha(0);
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(coordinator ? coordinator->transitionDuration() : 0),
        [previous, label] {
            previous->setAlpha(0);
            label->setAlpha(1);
        },
        [previous](bool) { previous->removeFromSuperview(); });
}

// The label is added or removed first, so that the insets and the layout worked out afterwards
// take it into account. Layout is then forced at once and does not wait for the next pass.
void KSSearchEtceteraIsolatedViewController::_updateAlternateDateLabel() {
    if (_dateChild) {
        _dateChild->setupAlternateDateLabelIfNecessary();
    }
    updateTodayViewContentInsets();
    if (const auto page = todayPage()) {
        page->setNeedsLayout();
        page->layoutIfNeeded();
    }
}

// Callers have already put the new child in its field, so the old one arrives as an argument. A
// child is told it will leave before its view is taken out and is removed from the parent after
// that; a new one is added before its view is attached and told it has moved last. A null child
// only detaches the old one.
void KSSearchEtceteraIsolatedViewController::_installChild(std::shared_ptr<TKViewController> previous,
                                                            const std::shared_ptr<TKViewController>& child,
                                                            const std::function<void()>& detachPrevious,
                                                            const std::function<void()>& attachChild) {
    if (previous) {
        previous->willMoveToParentViewController(nullptr);
        detachPrevious();
        // Asks only for a view already loaded, so that none is created just to be removed.
        if (const auto previousView = previous->viewIfLoaded()) {
            previousView->removeFromSuperview();
        }
        previous->removeFromParentViewController();
    }
    if (child) {
        addChildViewController(child);
        attachChild();
        child->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
}

void KSSearchEtceteraIsolatedViewController::_setSearchViewController(
    const std::shared_ptr<QSUISearchViewController>& child) {
    if (child == _searchChild) {
        return;
    }
    view();
    const auto page = _layoutView->searchContentView();
    // Must follow view(), since loading the view may itself install a search child through this
    // method. The exchange then returns that child, and it is detached properly like any other
    // previous one.
    auto previous = std::exchange(_searchChild, child);
    _installChild(
        previous, child, [&] { page->setSearchView(nullptr); },
        [&] {
            page->setSearchView(child->view());
            child->setDelegate(sharedFromThis<KSSearchEtceteraIsolatedViewController>());
        });
    _updateAccessoryLegibility();
}

void KSSearchEtceteraIsolatedViewController::_setTodayViewController(
    const std::shared_ptr<WGWidgetGroupViewController>& child) {
    if (child == _todayChild) {
        return;
    }
    view();
    const auto page = _layoutView->todayContentView();
    auto previous = std::exchange(_todayChild, child);
    _installChild(
        previous, child,
        [&] {
            // The page also holds the two scroll views, so they are cleared together with the
            // view; otherwise it would go on using the lists of a child that has left.
            page->setTodayView(nullptr);
            page->setTodayListMajorScrollView(nullptr);
            page->setTodayListMinorScrollView(nullptr);
        },
        [&] {
            page->setTodayView(child->view());
            page->setTodayListMajorScrollView(child->majorScrollView());
            page->setTodayListMinorScrollView(child->minorScrollView());
            child->setDelegate(_todayListController);
        });
}

void KSSearchEtceteraIsolatedViewController::_setDateViewController(
    const std::shared_ptr<KSSearchEtceteraDateViewController>& child) {
    if (child == _dateChild) {
        return;
    }
    view();
    const auto page = _layoutView->todayContentView();
    auto previous = std::exchange(_dateChild, child);
    _installChild(
        previous, child, [&] { page->setDateView(nullptr); }, [&] { page->setDateView(child->view()); });
    _updateAccessoryLegibility();
}

void KSSearchEtceteraIsolatedViewController::_setWeatherViewController(
    const std::shared_ptr<WGWeatherWidgetViewController>& child) {
    if (child == _weatherChild) {
        return;
    }
    view();
    const auto page = _layoutView->todayContentView();
    auto previous = std::exchange(_weatherChild, child);
    _installChild(
        previous, child, [&] { page->setWeatherView(nullptr); }, [&] { page->setWeatherView(child->view()); });
    // Observers are tied to the new child as the sender, so another weather controller does not
    // set them off. The removal also runs for a null child, which leaves nothing observed.
    const auto center = NotificationCenter::defaultCenter();
    for (const char* name :
         {WGWeatherWidgetViewControllerDidAppearNotification, WGWeatherWidgetViewControllerDidDisappearNotification}) {
        center->removeObserver(this, name, nullptr);
        if (child) {
            const std::weak_ptr<KSSearchEtceteraIsolatedViewController> weakSelf =
                sharedFromThis<KSSearchEtceteraIsolatedViewController>();
            center->addObserver(weakSelf, name, child, [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_weatherWidgetVisibilityChanged();
                }
            });
        }
    }
    _updateAccessoryLegibility();
}

void KSSearchEtceteraIsolatedViewController::_setNotificationViewController(
    const std::shared_ptr<TKViewController>& child) {
    if (child == _notificationChild) {
        return;
    }
    view();
    const auto page = _layoutView->notificationsContentView();
    auto previous = std::exchange(_notificationChild, child);
    _installChild(
        previous, child,
        [&] {
            page->setNotificationsView(nullptr);
            // The insets belonged to the old list; clearing them keeps them from being applied to
            // whatever is shown here next.
            page->setNotificationListInsetMargins({});
        },
        [&] {
            page->setNotificationsView(child->view());
            // The list's plates may stand out past its own bounds.
            const auto container = std::dynamic_pointer_cast<NCNotificationListContainerViewController>(child);
            if (const auto& list = container ? container->notificationListViewController() : nullptr;
                list && list->collectionView()) {
                list->collectionView()->setClipsToBounds(false);
            }
        });
}

void KSSearchEtceteraIsolatedViewController::_updateTodayViewAppearanceForCurrentStyle() {
    if (!_layoutView) {
        return;
    }
    // The navigation controller and the layout view get the same value, because both must agree on
    // whether content runs under the bar. It needs clipping to be enabled as well as modes that
    // allow it.
    const bool underlap = KSSearchEtceteraClippingEnabled() &&
                          KSSearchEtceteraModesUnderlapNavigationBar(KSSearchEtceteraSupportedModesForStyle(_currentStyle));
    const auto navigation = navigationController();
    if (navigation) {
        navigation->setShouldUnderlapNavigationBar(underlap);
    }
    // Set even without a navigation controller; the metrics are then given a null bar.
    _layoutView->setNavigationBarTopInset(
        KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(navigation ? navigation->navigationBar() : nullptr));
    _layoutView->setTodayContentUnderlapsNavBar(underlap);
    if (_dateChild) {
        _dateChild->setUseMultiLineDate(KSSearchEtceteraMetrics::shouldUseMultiLineDateViewForStyle(_currentStyle));
    }
}

// Runs when the delegate changes and after the search, date or weather child is replaced, so a new
// child gets the settings too. Without a delegate, or if it has no settings to give, the children
// keep what they have.
void KSSearchEtceteraIsolatedViewController::_updateAccessoryLegibility() {
    const auto delegate = this->delegate();
    const auto settings = delegate ? delegate->requestedLegibilitySettings() : nullptr;
    if (!settings) {
        return;
    }
    if (_weatherChild) {
        _weatherChild->updateForChangedSettings(settings);
    }
    if (_dateChild) {
        _dateChild->setLegibilitySettings(settings);
    }
    if (_searchChild) {
        _searchChild->setLegibilitySettings(settings);
    }
}

void KSSearchEtceteraIsolatedViewController::updateTodayViewContentInsets() {
    if (_todayListController) {
        _todayListController->updateTodayViewContentInsets();
    }
}

// Releases the lock even if search is still the current mode, so that it does not outlast the
// hosting.
void KSSearchEtceteraIsolatedViewController::_willDeactivateHosting() { setOrientationLockOverrideForSearch(false); }

void KSSearchEtceteraIsolatedViewController::setUserInteractionDisabledForReason(bool disabled,
                                                                                  const std::string& reason) {
    view();
    _todayListController->setUserInteractionDisabledForReason(disabled, reason);
}

// --- The today list's host

void KSSearchEtceteraIsolatedViewController::updateInteractiveTransitionToSearch(double percentComplete) {
    // Progress that arrives with no transition running, or during one that is not driven by a
    // pull, is ignored. The value is passed on as it comes, without a range check here.
    if (!_currentTransition) {
        return;
    }
    if (const auto interactor =
            std::dynamic_pointer_cast<KSSearchEtceteraPercentDrivenInteractiveTransition>(_currentTransition->interactor())) {
        interactor->updateTransition(percentComplete);
    }
}

void KSSearchEtceteraIsolatedViewController::notePullToSearchCancelled() {
    // Stored before the transition is cancelled, because the turn tells search to disappear and
    // that call reads the reason. Clearing the flag makes the next change use the push animator,
    // unless it is a pull again.
    _searchDismissalReasonForThisTransition = kSwipeUpDismissalReason;
    _transitionedToSearchInteractively = false;
    if (_currentTransition) {
        _currentTransition->cancelInteractiveTransition();
    }
}

std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> KSSearchEtceteraIsolatedViewController::todayPage() const {
    return _layoutView ? _layoutView->todayContentView() : nullptr;
}

std::shared_ptr<TKView> KSSearchEtceteraIsolatedViewController::layoutView() const { return _layoutView; }

// Null when there is no parent or the parent is another kind of controller, so callers check the
// result.
std::shared_ptr<KSSearchEtceteraNavigationController> KSSearchEtceteraIsolatedViewController::navigationController()
    const {
    return std::dynamic_pointer_cast<KSSearchEtceteraNavigationController>(parentViewController());
}

// --- Queries for the rest of the shell

namespace {

// The one controller every query below is about.
std::shared_ptr<KSSearchEtceteraIsolatedViewController> queriedController() {
    return KSShellServices::current().search().searchEtceteraIsolatedViewController();
}

} // namespace

// Inside a navigation controller it is that controller's state that counts: a page pushed over
// search makes this controller disappear although search is still open.
bool KSSearchEtceteraIsSearchVisible() {
    const auto controller = queriedController();
    std::shared_ptr<const TKViewController> shown = controller->navigationController();
    if (!shown) {
        shown = controller;
    }
    return shown->appearState() == TKViewControllerAppearState::Appeared && controller->isShowingQuesa();
}

// Goes by the controller's own state, so a today page covered by a pushed one does not count as
// visible.
bool KSSearchEtceteraIsTodayViewVisible() {
    const auto controller = queriedController();
    return controller->appearState() == TKViewControllerAppearState::Appeared &&
           controller->currentMode() == KSSearchEtceteraViewControllerModeToday;
}

bool KSSearchEtceteraDismissSearch(KSSearchDismissalReason reason) {
    // Read before the dismissal, which would change the answer. The result says whether search was
    // visible; the dismissal is asked for in either case.
    const bool visible = KSSearchEtceteraIsSearchVisible();
    queriedController()->dismissSearchViewWithReason(reason);
    return visible;
}

// The stored source outlasts the search it belongs to, so it is reported only while search is
// showing.
KSSearchPresentationSource KSSearchEtceteraLastPresentationSource() {
    const auto controller = queriedController();
    return controller->isShowingQuesa() ? controller->lastPresentationSource()
                                        : KSSearchPresentationSource::Unset;
}

KSSearchPresentationSource KSSearchEtceteraCurrentPresentationSource() { return KSSearchEtceteraLastPresentationSource(); }

KSSearchEtceteraStyle KSSearchEtceteraCurrentStyle() {
    return queriedController()->currentStyle();
}

// Tells how much lower the app icons in search sit than the first icon list of the home screen.
// With 30 to the top of the icons, a bar 50 high and a home offset of 60, the result is 30 + 50 -
// 60 = 20; a negative result means they sit higher. A missing search child, bar or home screen
// adds 0.
double KSSearchPullDownIconOffset() {
    const auto shared = queriedController();
    double searchTop = 0;
    if (const auto search = shared->_searchViewController()) {
        searchTop += search->distanceToTopOfAppIcons();
    }
    if (const auto navigation = shared->navigationController(); navigation && navigation->searchNavigationBar()) {
        searchTop += navigation->searchNavigationBar()->frame().height();
    }
    const auto home = homeScreenOfTheWorkspace();
    const double iconsTop = home ? home->firstIconListTopOffset() : 0;
    return searchTop - iconsTop;
}
