/*
 * Loads a controller's view on demand and steers the controller through appearance, containment,
 * rotation and modal presentation. Appearance is a four-state machine that moves by a begin and a
 * matching end, driven by window moves, by a presentation or by hand; state checks drop calls that
 * do not fit, so several drivers can overlap. A presentation links the two controllers, begins
 * their appearance changes, hands a context to an animator and settles everything in the context's
 * completion handler. The presenter holds the running transition, and dismissals are refused while
 * one is in progress in the stack.
 */
#include "toolkit/TKViewController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewControllerTransitionContext.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace {

Logger& viewControllerLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "ViewController");
    return logger;
}

bool isShown(const std::shared_ptr<TKWindow>& window) {
    return window && !window->isHidden();
}

// Appearing counts as on screen because a parent takes that state before its children are asked to
// begin, so they can come along with it.
bool isOnScreen(TKViewControllerAppearState state) {
    return state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
}

// The transition of a presentation that has no animation controller of its
// own: the presented view takes its final frame in the container at once, and
// the transition completes after the duration on the clock (at once for 0).
class DefaultPresentationAnimator final : public TKViewControllerAnimatedTransitioning {
public:
    explicit DefaultPresentationAnimator(TimeInterval duration) : _duration(duration) {}

    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        return _duration;
    }

    // Only an arrival moves a view here. On a dismissal the destination is the presenter, whose
    // own presenter is not the departing controller, so nothing is touched and the view is removed
    // later, when the presenter handles the end of the transition.
    void animateTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override {
        const std::shared_ptr<TKViewController> from =
            context->viewControllerForKey(TKTransitionContextFromViewControllerKey);
        const std::shared_ptr<TKViewController> to =
            context->viewControllerForKey(TKTransitionContextToViewControllerKey);
        const std::shared_ptr<TKView> container = context->containerView();
        const std::shared_ptr<TKView> arriving = context->viewForKey(TKTransitionContextToViewKey);
        const bool presenting = to && to->presentingViewController() == from;
        if (presenting && container && arriving) {
            arriving->setFrame(context->finalFrameForViewController(to));
            arriving->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
            container->addSubview(arriving);
        }
        // Holds the context for the length of the delay, and reads the cancelled flag when it runs
        // rather than when it is scheduled, so a cancellation made in between still counts.
        const auto complete = [context] { context->completeTransition(!context->transitionWasCancelled()); };
        // With a duration of 0 the completion runs inside animateTransition, so the whole
        // presentation or dismissal is settled before the call that started it returns.
        if (_duration <= 0) {
            complete();
        } else {
            DispatchQueue::main()->after(_duration, complete);
        }
    }

private:
    TimeInterval _duration;
};

} // namespace

TKViewController::TKViewController() = default;

TKViewController::~TKViewController() = default;

// --- The view

std::shared_ptr<TKView> TKViewController::view() {
    // The view is made on first request. Code that must not cause a load, such as the window and
    // coverage checks, reads _view directly instead of calling this.
    if (_view) {
        return _view;
    }
    KS_ASSERT_MAIN_THREAD();
    KS_ASSERT(!_isLoadingView,
              fmt::format("{}'s loadView asked for the view before setting one", className()));
    // Marks the load in progress, so that a loadView override that asks for the view before
    // setting one trips the assertion above instead of recursing without end.
    _isLoadingView = true;
    loadView();
    _isLoadingView = false;
    KS_ASSERT(_view != nullptr, fmt::format("{}'s loadView did not set a view", className()));
    // Runs after _view is set, so viewDidLoad can call view() and get the loaded view at once.
    viewDidLoad();
    return _view;
}

// Makes this controller the delegate of the view, which can serve one controller at a time.
// Passing null detaches the current view, and the next call to view() loads a new one.
void TKViewController::setView(std::shared_ptr<TKView> view) {
    KS_ASSERT_MAIN_THREAD();
    if (view == _view) {
        return;
    }
    const TKViewDelegate* self = this;
    KS_ASSERT(!view || !view->_viewDelegate() || view->_viewDelegate().get() == self,
              fmt::format("{} is already managed by another view controller", view->description()));
    // The old view is released only if it still names this controller as its delegate, so a
    // delegate set since then is left in place.
    if (_view && _view->_viewDelegate().get() == self) {
        _view->_setViewDelegate(nullptr);
    }
    _view = std::move(view);
    if (_view) {
        _view->_setViewDelegate(sharedFromThis<TKViewController>());
    }
}

// An override has to call setView before it returns, since view() asserts that a view is there
// afterwards.
void TKViewController::loadView() {
    setView(std::make_shared<TKView>(TKScreen::mainScreen()->bounds()));
}

void TKViewController::viewDidLoad() {}

// --- Appearance

void TKViewController::viewWillAppear(bool) {}
void TKViewController::viewDidAppear(bool) {}
void TKViewController::viewWillDisappear(bool) {}
void TKViewController::viewDidDisappear(bool) {}

// An override returning false takes over more than the forwarding of callbacks: the children also
// stop following their views' window, so their appearance has to be driven with
// beginAppearanceTransitionAnimated and endAppearanceTransition.
bool TKViewController::shouldAutomaticallyForwardAppearanceMethods() const {
    return true;
}

void TKViewController::beginAppearanceTransitionAnimated(bool isAppearing, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    _beginAppearanceTransition(isAppearing, animated);
}

void TKViewController::endAppearanceTransition() {
    KS_ASSERT_MAIN_THREAD();
    _endAppearanceTransition();
}

// Turns a transition round and finishes it at once. From Appearing, the controller hears
// viewWillDisappear and then viewDidDisappear and ends Disappeared; from Disappearing, it hears
// the two appearing callbacks and ends Appeared. The animated flag is that of the transition being
// cancelled, and in a settled state nothing happens.
void TKViewController::cancelBeginAppearanceTransition() {
    KS_ASSERT_MAIN_THREAD();
    using enum TKViewControllerAppearState;
    if (_appearState != Appearing && _appearState != Disappearing) {
        return;
    }
    _beginAppearanceTransition(_appearState == Disappearing, _appearanceTransitionAnimated);
    _endAppearanceTransition();
}

// Returns whether the transition began. A begin in the direction already taken is refused, so
// callbacks are not repeated, while one in the opposite direction is accepted midway. For example,
// Appeared, then begin(false), then begin(true) gives viewWillDisappear and viewWillAppear, and
// the end that follows gives viewDidAppear with no viewDidDisappear in between.
bool TKViewController::_beginAppearanceTransition(bool isAppearing, bool animated) {
    using enum TKViewControllerAppearState;
    const bool allowed = isAppearing ? (_appearState == Disappeared || _appearState == Disappearing)
                                     : (_appearState == Appearing || _appearState == Appeared);
    if (!allowed) {
        return false;
    }
    // A callback may drop the last reference to this controller.
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    // The state changes before the callbacks, so code run from them, and the children asked below,
    // see this controller as already on its way.
    _appearState = isAppearing ? Appearing : Disappearing;
    _appearanceTransitionAnimated = animated;
    if (isAppearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // This controller hears its callback before its children do. Disappearance is offered to every
    // child without a look at the views, because a child that is not on screen refuses it by its
    // own state.
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (const auto& child : childViewControllers()) {
            // Only children shown in this controller's view come along on screen.
            if (!isAppearing || child->_isShownInViewOf(*this)) {
                child->_beginAppearanceTransition(isAppearing, animated);
            }
        }
    }
    return true;
}

// Settles whichever direction is under way and returns false if there is none, which makes a
// surplus end harmless. The children are asked too, and those with no transition open ignore it in
// the same way.
bool TKViewController::_endAppearanceTransition() {
    using enum TKViewControllerAppearState;
    if (_appearState != Appearing && _appearState != Disappearing) {
        return false;
    }
    const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    const bool appeared = _appearState == Appearing;
    _appearState = appeared ? Appeared : Disappeared;
    if (appeared) {
        viewDidAppear(_appearanceTransitionAnimated);
    } else {
        viewDidDisappear(_appearanceTransitionAnimated);
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (const auto& child : childViewControllers()) {
            child->_endAppearanceTransition();
        }
    }
    return true;
}

// A controller follows its view's window unless its parent forwards appearance by hand.
bool TKViewController::_followsViewWindow() const {
    std::shared_ptr<TKViewController> parent = parentViewController();
    return !parent || parent->shouldAutomaticallyForwardAppearanceMethods();
}

// A child cannot appear ahead of its parent. If its view reaches the window while the parent is
// still Disappeared, this gives false, and the child is begun by the parent's own begin instead.
bool TKViewController::_canAppear(bool viewInShownWindow) const {
    std::shared_ptr<TKViewController> parent = parentViewController();
    return viewInShownWindow && (!parent || isOnScreen(parent->_appearState));
}

// Only a full screen presentation hides its presenter. Under any other style the presenter stays
// Appeared beneath the presented view and hears no appearance callbacks.
bool TKViewController::_isCoveredByPresentation() const {
    return _presentedViewController &&
           _presentedViewController->_modalPresentationStyle == TKModalPresentationStyle::FullScreen;
}

bool TKViewController::_isShownInViewOf(const TKViewController& parent) const {
    return _view && parent._view && _view->isDescendantOfView(parent._view) && !_isCoveredByPresentation();
}

// The flag records that the window change itself began the transition, so that only then does the
// matching call end it. When a presentation adds the presented view to the window, that controller
// is already Appearing, the begin is refused and the flag stays clear; viewDidAppear thus waits
// for the transition to complete, not for the view to land.
void TKViewController::_beginAppearanceFollowingWindow(bool appearing) {
    if (_followsViewWindow() && _beginAppearanceTransition(appearing, false)) {
        _appearanceTransitionFollowsWindow = true;
    }
}

void TKViewController::_endAppearanceFollowingWindow() {
    // The flag is cleared before the callbacks run, so a window change made from within one starts
    // with a clear flag.
    if (std::exchange(_appearanceTransitionFollowsWindow, false)) {
        _endAppearanceTransition();
    }
}

void TKViewController::_viewWillMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    // Moving to no window or to a hidden one asks for a disappearance, which a controller already
    // Disappeared refuses. A move from one shown window to another asks an Appeared controller to
    // appear, which is refused too, so it hears nothing.
    _beginAppearanceFollowingWindow(_canAppear(isShown(newWindow)) && !_isCoveredByPresentation());
}

void TKViewController::_viewDidMoveToWindow() {
    _endAppearanceFollowingWindow();
}

// Uses the visibility passed in rather than the window's own, as the change is only announced
// here. A presenter covered by a full screen presentation is asked to disappear even when the
// window is shown, so it stays off screen. The news then travels up the stack of presented
// controllers, one step per call.
void TKViewController::_windowWillChangeVisibility(bool visible) {
    const std::shared_ptr<TKViewController> presented = _presentedViewController;
    _beginAppearanceFollowingWindow(_canAppear(visible && _viewWindow()) && !_isCoveredByPresentation());
    if (presented) {
        presented->_windowWillChangeVisibility(visible);
    }
}

void TKViewController::_windowDidChangeVisibility() {
    const std::shared_ptr<TKViewController> presented = _presentedViewController;
    _endAppearanceFollowingWindow();
    if (presented) {
        presented->_windowDidChangeVisibility();
    }
}

std::shared_ptr<TKWindow> TKViewController::_viewWindow() const {
    return _view ? _view->window() : nullptr;
}

// --- Containment

bool TKViewController::_isOrDescendsFrom(const TKViewController* controller) const {
    for (std::shared_ptr<const TKViewController> current = sharedFromThis<TKViewController>(); current;
         current = current->parentViewController()) {
        if (current.get() == controller) {
            return true;
        }
    }
    return false;
}

void TKViewController::addChildViewController(const std::shared_ptr<TKViewController>& child) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(child != nullptr);
    if (child->parentViewController().get() == this) {
        return;
    }
    KS_PARAMETER_ASSERT(!_isOrDescendsFrom(child.get()));
    // The child leaves its former parent first and hears didMoveToParentViewController with null,
    // and only then hears willMoveToParentViewController with the new one. It is not yet in the
    // list of children during that second call. The didMove for the new parent is not sent from
    // here.
    child->removeFromParentViewController();
    const std::shared_ptr<TKViewController> self = sharedFromThis<TKViewController>();
    child->willMoveToParentViewController(self);
    _childViewControllers.push_back(child);
    child->_parentViewController = self;
}

void TKViewController::removeFromParentViewController() {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKViewController> parent = parentViewController();
    if (!parent) {
        return;
    }
    // The parent's list may hold the last reference, and this controller is still used after it is
    // erased from there.
    const std::shared_ptr<Object> keepAlive = shared_from_this();
    std::erase_if(parent->_childViewControllers, [this](const auto& child) { return child.get() == this; });
    _parentViewController.reset();
    didMoveToParentViewController(nullptr);
}

void TKViewController::willMoveToParentViewController(const std::shared_ptr<TKViewController>&) {}
void TKViewController::didMoveToParentViewController(const std::shared_ptr<TKViewController>&) {}

// --- Layout

void TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    // Children are given the size of this controller's view, not a share of it. An override that
    // leaves out the base call cuts them off from the news.
    for (const auto& child : childViewControllers()) {
        child->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    }
}

// --- Orientation

std::shared_ptr<TKScreen> TKViewController::_screen() const {
    std::shared_ptr<TKWindow> window = _viewWindow();
    return window ? window->screen() : TKScreen::mainScreen();
}

TKInterfaceOrientationMask TKViewController::supportedInterfaceOrientations() const {
    // The idiom is that of the screen the view is on, or of the main screen while the view has no
    // window.
    return _screen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad
               ? TKInterfaceOrientationMaskAll
               : TKInterfaceOrientationMaskAllButUpsideDown;
}

bool TKViewController::shouldAutorotate() const {
    return true;
}

TKInterfaceOrientation TKViewController::preferredInterfaceOrientationForPresentation() const {
    // Takes the first supported orientation in the order below. If both landscapes are supported
    // and portrait is not, the result is LandscapeRight; Portrait is also the answer when the mask
    // contains none of the four.
    const TKInterfaceOrientationMask supported = supportedInterfaceOrientations();
    for (TKInterfaceOrientation orientation :
         {TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeRight,
          TKInterfaceOrientation::LandscapeLeft, TKInterfaceOrientation::PortraitUpsideDown}) {
        if (TKInterfaceOrientationMaskContainsInterfaceOrientation(supported, orientation)) {
            return orientation;
        }
    }
    return TKInterfaceOrientation::Portrait;
}

bool TKViewController::shouldAutomaticallyForwardRotationMethods() const {
    return true;
}

// Shared by the three rotation callbacks, which recurse through it down the tree. The forwarding
// choice is asked again at each of them.
void TKViewController::_forEachChildForwardingRotation(const std::function<void(TKViewController&)>& step) {
    if (!shouldAutomaticallyForwardRotationMethods()) {
        return;
    }
    for (const auto& child : childViewControllers()) {
        step(*child);
    }
}

void TKViewController::willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                TimeInterval duration) {
    _forEachChildForwardingRotation([&](TKViewController& child) {
        child.willRotateToInterfaceOrientationDuration(orientation, duration);
    });
}

void TKViewController::willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                         TimeInterval duration) {
    _forEachChildForwardingRotation([&](TKViewController& child) {
        child.willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    });
}

void TKViewController::didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) {
    _forEachChildForwardingRotation(
        [&](TKViewController& child) { child.didRotateFromInterfaceOrientation(fromOrientation); });
}

// --- Presentation

void TKViewController::presentViewControllerAnimatedCompletion(
    const std::shared_ptr<TKViewController>& viewController, bool animated,
    std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(viewController != nullptr);
    // A refused presentation is logged and changes nothing, and its completion is not run. The
    // presenter has to be in a window because that window serves as the container of the
    // transition.
    const char* refusal = nullptr;
    if (viewController.get() == this) {
        refusal = "a view controller cannot present itself";
    } else if (_presentedViewController) {
        refusal = "it already presents a view controller";
    } else if (viewController->presentingViewController() || viewController->parentViewController()) {
        refusal = "the view controller is already presented or a child view controller";
    } else if (!_viewWindow()) {
        refusal = "its view is not in a window";
    }
    if (refusal) {
        viewControllerLog().error("Refusing to present %@ on %@: %s", viewController, description(), refusal);
        return;
    }
    // Both links are set before the transition starts, because the default animator tells an
    // arrival from a dismissal by them, and the coverage check reads the presented controller.
    _presentedViewController = viewController;
    viewController->_presentingViewController = sharedFromThis<TKViewController>();
    _transitionPresentation(true, animated, true, std::move(completion));
}

void TKViewController::dismissViewControllerAnimatedCompletion(bool animated,
                                                               std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // A controller that presents nothing passes the request to its presenter, so a presented
    // controller can dismiss itself. With no presenter either, there is nothing to do and the
    // completion runs at once.
    if (!_presentedViewController) {
        if (std::shared_ptr<TKViewController> presenter = presentingViewController()) {
            presenter->dismissViewControllerAnimatedCompletion(animated, std::move(completion));
        } else if (completion) {
            completion();
        }
        return;
    }
    // The stack above is checked before anything is taken down, so a refusal leaves it whole. If A
    // presents B and B is still presenting C, a dismissal asked of A is refused because B holds a
    // running transition. The completion is not run then.
    for (const TKViewController* presenter = this; presenter->_presentedViewController;
         presenter = presenter->_presentedViewController.get()) {
        if (presenter->_presentationTransition) {
            viewControllerLog().error(
                "Refusing to dismiss %@ from %@: a presentation transition is in progress",
                _presentedViewController, description());
            return;
        }
    }
    _dismissPresentedViewController(animated, true, std::move(completion));
}

// The presentations above the one going away go first, at once, and their
// presenters, going too, stay off screen.
void TKViewController::_dismissPresentedViewController(bool animated, bool presenterReturns,
                                                       std::function<void()> completion) {
    // If A presents B and B presents C, dismissing from A first makes B drop C without animation.
    // That uses the default animator with duration 0, so C is gone before B starts to leave. B, if
    // C covered it, is not told to appear just to disappear again.
    if (_presentedViewController->_presentedViewController) {
        _presentedViewController->_dismissPresentedViewController(false, false, nullptr);
    }
    _transitionPresentation(false, animated, presenterReturns, std::move(completion));
}

void TKViewController::_transitionPresentation(bool presenting, bool animated, bool presenterReturns,
                                               std::function<void()> completion) {
    const std::shared_ptr<TKViewController> self = sharedFromThis<TKViewController>();
    const std::shared_ptr<TKViewController> presented = _presentedViewController;
    // Loads the presented view if needed, ahead of the appearance callbacks, so viewDidLoad comes
    // before viewWillAppear. It also means that both controllers' _view can be read directly
    // below.
    const std::shared_ptr<TKView> presentedView = presented->view();
    const std::shared_ptr<TKView> presenterView = view();
    // The presented view goes into the presenter's window, and leaves the window it is in.
    const std::shared_ptr<TKWindow> window = presenting ? _viewWindow() : presentedView->window();
    const bool coversPresenter = presented->_modalPresentationStyle == TKModalPresentationStyle::FullScreen;

    NotificationCenter::defaultCenter()->post(presenting ? TKPresentationControllerWillBeginPresentingNotification
                                                         : TKPresentationControllerWillBeginDismissingNotification,
                                              presented);
    // The one leaving hears its callback first: the presenter's viewWillDisappear comes before the
    // presented controller's viewWillAppear, and a dismissal runs the other way round. These
    // begins also come before any view moves, so the window changes that follow find the
    // transitions already open.
    if (presenting) {
        if (coversPresenter) {
            _beginAppearanceTransition(false, animated);
        }
        if (presented->_canAppear(isShown(window))) {
            presented->_beginAppearanceTransition(true, animated);
        }
    } else {
        presented->_beginAppearanceTransition(false, animated);
        if (coversPresenter && presenterReturns && _canAppear(isShown(_viewWindow()))) {
            _beginAppearanceTransition(true, animated);
        }
    }

    const std::shared_ptr<TKViewController>& from = presenting ? self : presented;
    const std::shared_ptr<TKViewController>& to = presenting ? presented : self;
    auto context = std::make_shared<TKViewControllerTransitionContext>();
    context->setContainerView(window);
    context->setViewControllerForKey(from, TKTransitionContextFromViewControllerKey);
    context->setViewControllerForKey(to, TKTransitionContextToViewControllerKey);
    context->setViewForKey(from->_view, TKTransitionContextFromViewKey);
    context->setViewForKey(to->_view, TKTransitionContextToViewKey);
    const Rect presenterFrame = presenterView->convertRectToView(presenterView->bounds(), nullptr);
    // The presenter starts and ends in the same place. The presented controller gets only the end
    // that is known here: the window's bounds when it arrives, and its present place as the start
    // when it leaves.
    context->setInitialFrameForViewController(presenterFrame, self);
    context->setFinalFrameForViewController(presenterFrame, self);
    if (presenting) {
        context->setFinalFrameForViewController(window->bounds(), presented);
    } else {
        context->setInitialFrameForViewController(
            presentedView->convertRectToView(presentedView->bounds(), nullptr), presented);
    }
    context->setAnimated(animated);

    std::shared_ptr<TKViewControllerAnimatedTransitioning> animator;
    // The delegate is asked only for an animated transition. If it returns no animator, the
    // default one below is used, with the default duration when animated and 0 when not.
    if (std::shared_ptr<TKViewControllerTransitioningDelegate> delegate = presented->transitioningDelegate();
        delegate && animated) {
        animator =
            presenting
                ? delegate->animationControllerForPresentedControllerPresentingControllerSourceController(
                      presented, self, self)
                : delegate->animationControllerForDismissedController(presented);
    }
    if (!animator) {
        animator = std::make_shared<DefaultPresentationAnimator>(
            animated ? kDefaultPresentationTransitionDuration : 0);
    }
    context->setAnimator(animator);
    // The presenter is captured weakly because it holds the context, which holds this handler; a
    // strong capture would keep them alive in a ring. The caller's completion runs after the state
    // is settled, so it can present again, and a cancelled transition does not run it.
    context->setCompletionHandler([weakSelf = std::weak_ptr<TKViewController>(self), presenting,
                                   completion = std::move(completion)](bool didComplete) {
        if (std::shared_ptr<TKViewController> presenter = weakSelf.lock()) {
            presenter->_presentationTransitionDidEnd(presenting, didComplete);
        }
        if (didComplete && completion) {
            completion();
        }
    });
    // Stored before the animator starts, since an animator with duration 0 ends the transition
    // inside the call. Set afterwards, the finished context would stay here and block later
    // dismissals.
    _presentationTransition = context;
    _presentationTransitionPresents = presenting;
    animator->animateTransition(context);
}

// Asked of the presented controller, although the transition is kept by its presenter. The
// direction has to match as well, so a controller on its way out does not count as being
// presented.
bool TKViewController::_isInPresentationTransition(bool presenting) const {
    const std::shared_ptr<TKViewController> presenter = presentingViewController();
    return presenter && presenter->_presentedViewController.get() == this && presenter->_presentationTransition &&
           presenter->_presentationTransitionPresents == presenting;
}

void TKViewController::_presentationTransitionDidEnd(bool presenting, bool didComplete) {
    // Cleared first, so that the callbacks and notifications below no longer see a transition in
    // progress.
    _presentationTransition = nullptr;
    const std::shared_ptr<TKViewController> presented = _presentedViewController;
    const bool coversPresenter = presented->_modalPresentationStyle == TKModalPresentationStyle::FullScreen;
    // A completed transition ends the appearance transitions it began; a cancelled one undoes them.
    const auto finish = [didComplete](TKViewController& controller) {
        if (didComplete) {
            controller._endAppearanceTransition();
        } else {
            controller.cancelBeginAppearanceTransition();
        }
    };
    // The two flags agree when the presented controller remains: a presentation that completed
    // (true, true) or a dismissal that was cancelled (false, false). The other two cases, a
    // completed dismissal and a cancelled presentation, take it away.
    if (presenting == didComplete) {
        // The presented controller stays (or comes back), over its presenter.
        if (coversPresenter) {
            finish(*this);
        }
        finish(*presented);
        // The end notification is sent only for a completed transition; a cancelled one posts just
        // its beginning.
        if (didComplete) {
            NotificationCenter::defaultCenter()->post(TKPresentationControllerDidEndPresentingNotification,
                                                      presented);
        }
        return;
    }
    // The presented controller goes. A dismissed one hears viewDidDisappear once
    // its view is gone; an arrival that was cancelled is undone before the view
    // leaves, so that the move does not start a disappearance of its own.
    const auto removeView = [&presented] {
        if (presented->_view) {
            presented->_view->removeFromSuperview();
        }
    };
    if (didComplete) {
        removeView();
        finish(*presented);
    } else {
        finish(*presented);
        removeView();
    }
    // The presenter is finished after the departing controller, so viewDidDisappear there comes
    // before viewDidAppear here. A presenter that is itself going away began nothing, and the call
    // finds no transition to end.
    if (coversPresenter) {
        finish(*this);
    }
    if (didComplete) {
        NotificationCenter::defaultCenter()->post(TKPresentationControllerDidEndDismissingNotification, presented);
    }
    // The links go last, so callbacks and observers above can still reach one controller from the
    // other. Once they are cut, this controller can present again.
    presented->_presentingViewController.reset();
    _presentedViewController.reset();
}

// --- Responder chain

std::shared_ptr<TKResponder> TKViewController::nextResponder() const {
    // The chain goes on at the superview rather than at this controller's own view. Before the
    // view is loaded it ends here, and asking does not load it.
    return _view ? _view->superview() : nullptr;
}

std::shared_ptr<TKWindow> TKViewController::_responderWindow() const {
    return _viewWindow();
}
