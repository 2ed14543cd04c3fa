#pragma once

#include "foundation/Date.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKResponder.h"
#include "toolkit/TKViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKScreen;
class TKView;
class TKViewControllerTransitionContext;
class TKViewControllerTransitionCoordinator;
class TKViewControllerTransitioningDelegate;
class TKWindow;

// Where a view controller is in the life of its view on screen.
enum class TKViewControllerAppearState { Disappeared = 0, Appearing = 1, Appeared = 2, Disappearing = 3 };

// How a presented view controller shows: full screen covers the presenting
// controller, which disappears for the time of the presentation; custom
// leaves it on screen (the animation controller decides what is seen).
enum class TKModalPresentationStyle { FullScreen = 0, Custom = 1 };

// Posted on the default notification centre, with the presented view
// controller as object, as a presentation or a dismissal begins and once it
// has completed (a cancelled one posts no did-end). At did-end the presented
// controller still names its presenter; a dismissed one's view has left.
inline constexpr const char* TKPresentationControllerWillBeginPresentingNotification =
    "TKPresentationControllerWillBeginPresentingNotification";
inline constexpr const char* TKPresentationControllerDidEndPresentingNotification =
    "TKPresentationControllerDidEndPresentingNotification";
inline constexpr const char* TKPresentationControllerWillBeginDismissingNotification =
    "TKPresentationControllerWillBeginDismissingNotification";
inline constexpr const char* TKPresentationControllerDidEndDismissingNotification =
    "TKPresentationControllerDidEndDismissingNotification";

// Manages a view: loads it on first use, hears when it appears and
// disappears, contains child view controllers and presents others.
//
// Appearance. A controller's appearance follows its view into and out of a
// shown window: the view entering one (or the window showing) begins the
// transition to appearing and ends it once the move is done; leaving (or the
// window hiding) does the same towards disappearing. Each begin and end also
// reaches the children, unless the controller answers NO to
// shouldAutomaticallyForwardAppearanceMethods: then it forwards to them itself
// (beginAppearanceTransitionAnimated and endAppearanceTransition on each) and
// they ignore their own views' moves. A child only appears while its parent is
// appearing or appeared, so a child added to a container that is not on
// screen appears with it. A transition begun by hand (a presentation, a
// container's own forwarding) is ended by hand: a window move in between
// does not end it early.
//
// Containment, in this order: addChildViewController (the child hears
// willMoveToParentViewController with the parent), the caller adds the child's
// view, the caller sends didMoveToParentViewController with the parent. To
// remove: willMoveToParentViewController(nullptr), the caller removes the view,
// removeFromParentViewController (the child hears
// didMoveToParentViewController(nullptr)).
//
// Presentation. Without animation it is done when the call returns. Animated,
// the transitioning delegate's animation controller runs it; without one the
// presented view takes its place at once and the transition completes after
// kDefaultPresentationTransitionDuration on the clock. In every appearance
// step of a presentation the controller leaving the screen hears it before the
// one arriving.
//
// A controller is held by std::shared_ptr (make it with std::make_shared; its
// view can be set from loadView, not from a constructor). Main-thread only.
class TKViewController : public TKResponder, public TKViewDelegate {
public:
    TKViewController();
    ~TKViewController() override;

    // --- The view
    // Loads the view on first use: loadView, then viewDidLoad.
    std::shared_ptr<TKView> view() override;
    std::shared_ptr<TKView> viewIfLoaded() const { return _view; }
    bool isViewLoaded() const { return _view != nullptr; }
    // Makes `view` the managed view (nullptr unloads). A view managed by another
    // controller is a programming error.
    void setView(std::shared_ptr<TKView> view);
    // Must set the view; the default is a plain view filling the main screen's bounds.
    virtual void loadView();
    virtual void viewDidLoad();

    const std::string& title() const { return _title; }
    void setTitle(std::string title) { _title = std::move(title); }

    // --- Appearance
    TKViewControllerAppearState appearState() const { return _appearState; }
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Appearing acts from disappeared or disappearing, disappearing from
    // appearing or appeared; anything else (a second begin in the same
    // direction) is ignored.
    void beginAppearanceTransitionAnimated(bool isAppearing, bool animated);
    // Appearing becomes appeared, disappearing disappeared (with the did
    // callback and the animated flag of the begin); ignored in other states.
    void endAppearanceTransition();
    // Undoes a begun transition: the controller hears the opposite will and did
    // callbacks and is back where it started. Ignored when none is in progress.
    void cancelBeginAppearanceTransition();
    // YES by default.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const;

    // --- Containment
    std::vector<std::shared_ptr<TKViewController>> childViewControllers() const {
        return _childViewControllers;
    }
    std::shared_ptr<TKViewController> parentViewController() const { return _parentViewController.lock(); }
    // A child of another parent is taken from it first; adding this controller
    // or one of its ancestors is a programming error; adding a child again does nothing.
    void addChildViewController(const std::shared_ptr<TKViewController>& child);
    // Does nothing without a parent.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent);
    virtual void didMoveToParentViewController(const std::shared_ptr<TKViewController>& parent);

    // --- Layout. viewWillLayoutSubviews and viewDidLayoutSubviews (from
    // TKViewDelegate) run around every layoutSubviews of the view.
    // The view is about to take `size`; `coordinator` (may be nullptr) runs
    // work alongside. The default passes it to every child.
    virtual void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator);

    // --- Orientation
    // All but upside down on a phone, all four on a pad (the screen of the
    // view's window, else the main screen).
    virtual TKInterfaceOrientationMask supportedInterfaceOrientations() const;
    // YES by default.
    virtual bool shouldAutorotate() const;
    // The first supported of portrait, landscape right, landscape left, upside
    // down (portrait when none is).
    virtual TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    // Whether the rotation callbacks' defaults pass them to the children (YES by default).
    virtual bool shouldAutomaticallyForwardRotationMethods() const;
    // Sent in this order by whatever turns the interface, to the root view
    // controller; the defaults pass them on to the children.
    virtual void willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                          TimeInterval duration);
    virtual void willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                   TimeInterval duration);
    virtual void didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation);

    // --- Presentation
    static constexpr TimeInterval kDefaultPresentationTransitionDuration = 0.3;
    // Puts `viewController`'s view in front in this controller's window.
    // Refused with a log line (the completion does not run) when this
    // controller already presents one (or a transition runs), its view is in
    // no window, or `viewController` is this one, already presented, or a child.
    // The completion runs once the presentation is done, not when it is cancelled.
    void presentViewControllerAnimatedCompletion(const std::shared_ptr<TKViewController>& viewController,
                                                 bool animated, std::function<void()> completion);
    // Dismisses the controller this one presents, or, when it presents none,
    // the presentation of this one. Controllers presented above the one going
    // away go first, without animation. With nothing to dismiss the completion
    // runs at once; while a presentation transition runs the call is refused
    // with a log line.
    void dismissViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    std::shared_ptr<TKViewController> presentedViewController() const { return _presentedViewController; }
    // While this controller's presentation, or its dismissal, is in flight.
    bool isBeingPresented() const { return _isInPresentationTransition(true); }
    bool isBeingDismissed() const { return _isInPresentationTransition(false); }
    std::shared_ptr<TKViewController> presentingViewController() const {
        return _presentingViewController.lock();
    }
    TKModalPresentationStyle modalPresentationStyle() const { return _modalPresentationStyle; }
    void setModalPresentationStyle(TKModalPresentationStyle style) { _modalPresentationStyle = style; }
    // Held weakly; asked for the animation controllers of this controller's
    // animated presentation and dismissal.
    std::shared_ptr<TKViewControllerTransitioningDelegate> transitioningDelegate() const {
        return _transitioningDelegate.lock();
    }
    void setTransitioningDelegate(const std::shared_ptr<TKViewControllerTransitioningDelegate>& delegate) {
        _transitioningDelegate = delegate;
    }

    // --- Responder chain: the view's superview (the window for a root view controller).
    std::shared_ptr<TKResponder> nextResponder() const override;
    std::shared_ptr<TKWindow> _responderWindow() const override;

    // --- For views and windows.
    void _viewWillMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) override;
    void _viewDidMoveToWindow() override;
    // The window this is the root view controller of is about to show
    // (`visible` YES) or hide, and has done so. Passed on along the chain of
    // presented controllers, whose views are in the same window.
    void _windowWillChangeVisibility(bool visible) override;
    void _windowDidChangeVisibility() override;

private:
    bool _beginAppearanceTransition(bool isAppearing, bool animated);
    bool _endAppearanceTransition();
    void _beginAppearanceFollowingWindow(bool appearing);
    void _endAppearanceFollowingWindow();
    bool _followsViewWindow() const;
    bool _canAppear(bool viewInShownWindow) const;
    bool _isCoveredByPresentation() const;
    bool _isShownInViewOf(const TKViewController& parent) const;
    bool _isOrDescendsFrom(const TKViewController* controller) const;
    std::shared_ptr<TKWindow> _viewWindow() const;
    std::shared_ptr<TKScreen> _screen() const;
    void _forEachChildForwardingRotation(const std::function<void(TKViewController&)>& step);
    void _dismissPresentedViewController(bool animated, bool presenterReturns,
                                         std::function<void()> completion);
    // Presenting, or dismissing (and then, with `presenterReturns`, a covered presenter appears again).
    void _transitionPresentation(bool presenting, bool animated, bool presenterReturns,
                                 std::function<void()> completion);
    void _presentationTransitionDidEnd(bool presenting, bool didComplete);
    bool _isInPresentationTransition(bool presenting) const;

    std::shared_ptr<TKView> _view;
    bool _isLoadingView = false;
    std::string _title;

    TKViewControllerAppearState _appearState = TKViewControllerAppearState::Disappeared;
    bool _appearanceTransitionAnimated = false;
    // The transition in progress was begun by a move of the view (or of its
    // window) and ends when the move is done.
    bool _appearanceTransitionFollowsWindow = false;

    std::vector<std::shared_ptr<TKViewController>> _childViewControllers;
    std::weak_ptr<TKViewController> _parentViewController;

    std::shared_ptr<TKViewController> _presentedViewController;
    std::weak_ptr<TKViewController> _presentingViewController;
    TKModalPresentationStyle _modalPresentationStyle = TKModalPresentationStyle::FullScreen;
    std::weak_ptr<TKViewControllerTransitioningDelegate> _transitioningDelegate;
    // The presentation or dismissal in flight, held until it completes.
    std::shared_ptr<TKViewControllerTransitionContext> _presentationTransition;
    bool _presentationTransitionPresents = false;
};
