#pragma once

#include "banners/KSBannerButtonViewController.h"
#include "banners/KSBulletinWindowClient.h"
#include "backlight/KSMotionGestureController.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "usernotifications/NCBannerAccessoryHostViewController.h"
#include "usernotifications/NCInteractiveNotificationHost.h"
#include "usernotifications/NCNotificationTextInputViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSBannerContainerView;
class KSBannerContainerViewController;
class KSBannerContextView;
class KSBulletinWindowPresentationController;
class KSUIBannerAction;
class KSUIBannerContext;
class NCContentHostViewController;
class Notification;
class TKGestureRecognizer;
class TKImage;
class TKView;
class TKApplicationSceneDeactivationAssertion;

// What a banner container view controller tells the banner controller. Each
// call passes the container first.
class KSBannerContextViewControllerDelegate {
public:
    virtual ~KSBannerContextViewControllerDelegate() = default;

    // `context` is the action context of the chosen action, or none.
    virtual void
    bannerViewControllerWillSelectActionWithContext(KSBannerContainerViewController& controller,
                                                    const std::shared_ptr<KSUIBannerAction>& action,
                                                    const std::shared_ptr<Object>& context) = 0;
    virtual void bannerViewControllerDidSelectAction(KSBannerContainerViewController& controller) = 0;
    virtual void bannerViewControllerDidRequestDismissal(KSBannerContainerViewController& controller) = 0;
    virtual void bannerViewControllerDidRequestSticky(KSBannerContainerViewController& controller) = 0;
    virtual void bannerViewControllerDidRequestSticky(KSBannerContainerViewController& controller,
                                                      bool sticky) = 0;
    virtual void bannerViewControllerDidReceiveRaiseGesture(KSBannerContainerViewController& controller) = 0;
    virtual void bannerViewControllerDidShrinkForKeyboard(KSBannerContainerViewController& controller) = 0;
    virtual void bannerViewControllerDidPullDown(KSBannerContainerViewController& controller) = 0;
};

// The view controller the banner controller presents in the bulletin window
// for the banner it shows. It owns the banner context view (the banner), the
// container view (the banner above a dimming background), and the action
// buttons that extend a pulled-down banner. It turns the pull reported by the
// gesture handlers into banner geometry, decides when a banner counts as
// pulled down, keeps the heights within the space the screen and the keyboard
// leave, and animates its own presentation (0.375 s, in from above) and
// dismissal (0.1875 s, up and away), posting the bulletin window's will-present
// and will-dismiss notices before each. It is its own transitioning delegate
// and animator. Make it with make(); main thread only.
class KSBannerContainerViewController final : public TKViewController,
                                              public KSBulletinWindowClient,
                                              public KSBannerButtonViewControllerDelegate,
                                              public NCNotificationTextInputViewControllerDelegate,
                                              public NCInteractiveNotificationHostDelegate,
                                              public NCBannerAccessoryHostDelegate,
                                              public KSMotionGestureObserver,
                                              public TKViewControllerTransitioningDelegate,
                                              public TKViewControllerAnimatedTransitioning {
public:
    static constexpr TimeInterval kPresentationDuration = 0.375;
    static constexpr TimeInterval kDismissalDuration = 0.1875;
    static constexpr std::int64_t kDeactivationReason = 6;
    static constexpr std::size_t kMaximumButtonCount = 3;
    // The inline text field swaps in for the buttons over this long.
    static constexpr TimeInterval kInteractiveSwapDuration = 0.25;
    // A banner with remote content shows without what has not loaded by then.
    static constexpr TimeInterval kRemoteLoadingTimeout = 10;

    // Joins the bulletin window's clients and starts following the keyboard.
    static std::shared_ptr<KSBannerContainerViewController> make();
    KSBannerContainerViewController();
    ~KSBannerContainerViewController() override;

    std::shared_ptr<KSBannerContextViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSBannerContextViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    const std::shared_ptr<TKImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(const std::shared_ptr<TKImage>& image);

    const std::shared_ptr<KSUIBannerContext>& bannerContext() const { return _bannerContext; }
    // Shows `context` once its children have loaded; the replace reason (the
    // banner view's reason numbers) goes to the outgoing content. The same
    // context again only runs the completion.
    void setBannerContextWithReplaceReasonCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                                     std::int32_t replaceReason,
                                                     std::function<void()> completion);

    // Loads the view when needed.
    std::shared_ptr<KSBannerContextView> bannerContextView();
    std::shared_ptr<KSBannerContextView> bannerContextViewIfLoaded() const { return _bannerContextView; }
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    const std::shared_ptr<KSBannerContainerView>& containerView() const { return _containerView; }
    const std::shared_ptr<KSBannerButtonViewController>& buttonViewController() const {
        return _buttonViewController;
    }

    // Points, positive downwards, as the gesture handler reports them.
    void setBannerPullDisplacement(double displacement);
    // 1 is fully pulled down.
    void setBannerPullPercentage(double percentage);
    double preferredMaximumHeight();
    double maximumBannerHeight() const { return _maximumBannerHeight; }
    // With interactive content or action buttons to show.
    bool canPullDown() const;
    // The interactive content takes the keyboard.
    bool showsKeyboard() const;
    // Latched the first time the banner is fully pulled down.
    bool isPulledDown() const { return _pulledDown; }
    const std::shared_ptr<TKApplicationSceneDeactivationAssertion>& resignActiveAssertion() const {
        return _resignActiveAssertion;
    }

    // Sent by the banner controller when it stops using the container.
    void invalidate();

    // --- Actions and input (KSBannerContainerViewControllerActions.cpp):
    // every action goes will-select, its block, did-select to the delegate.
    // A banner whose bulletin answers the raise gesture listens for it while
    // it shows (ahead of others when it asks for a modal presentation).
    void willPresentFromActionIdentifier(const std::string& identifier);
    // The raise gesture: the banner turns sticky, its bulletin's raise action
    // runs and the banner opens fully.
    void didReceiveRaiseGesture() override;
    void transitionToActionWithIdentifier(const std::string& identifier);
    void buttonViewControllerDidSelectButtonAtIndex(KSBannerButtonViewController& controller,
                                                    std::size_t index) override;
    const std::shared_ptr<TKGestureRecognizer>& bannerTapGestureRecognizer() const {
        return _bannerTapGestureRecognizer;
    }
    // Text sent from the inline field runs the action it was opened for,
    // with the text as its response.
    void textInputViewControllerDidSendTypedText(NCNotificationTextInputViewController& controller,
                                                 const std::string& text) override;
    // The interactive content shown in place of the action buttons (an
    // extension's remote content or the inline text field), or none.
    const std::shared_ptr<TKViewController>& interactiveViewController() const { return _interactiveViewController; }
    // --- The remote children (KSBannerContainerViewControllerRemoteContent.cpp)
    const std::shared_ptr<NCBannerAccessoryHostViewController>& accessoryViewController() const {
        return _accessoryViewController;
    }
    const std::shared_ptr<NCContentHostViewController>& secondaryContentViewController() const {
        return _secondaryContentViewController;
    }
    const std::shared_ptr<NCContentHostViewController>& inlayContentViewController() const {
        return _inlayContentViewController;
    }
    // The interactive content's size changed, it asks for dismissal (its
    // context is not used), or it allows or forbids a tap around the banner
    // to dismiss it.
    void hostViewControllerDidChangePreferredContentSize(TKViewController& host) override;
    void hostViewControllerDidRequestDismissalWithContext(TKViewController& host, const Value& context) override;
    void hostViewControllerServiceRequestedDismissalEnabled(TKViewController& host, bool enabled) override;
    // The accessory asks for dismissal or for the banner to stay up.
    void hostViewControllerDidRequestDismissal(NCBannerAccessoryHostViewController& host) override;
    void hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController& host) override;
    void hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController& host, bool sticky) override;

    // --- Bulletin window client: the window becomes key while a banner shows.
    bool requiresKeyWindow() const override { return true; }

    // --- View controller
    void loadView() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // --- Transitions
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>& presented,
        const std::shared_ptr<TKViewController>& presenting,
        const std::shared_ptr<TKViewController>& source) override;
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(const std::shared_ptr<TKViewController>& dismissed) override;
    // The presentation controller of a presentation of this controller.
    std::shared_ptr<KSBulletinWindowPresentationController>
    presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<TKViewController>& presented,
        const std::shared_ptr<TKViewController>& presenting, const std::shared_ptr<TKViewController>& source);
    TimeInterval transitionDuration(
        const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) override;
    void animateTransition(
        const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) override;
    void animationEnded(bool transitionCompleted) override;

    void noteDidPullDown();

private:
    std::shared_ptr<KSBannerContextView> _bannerViewCreatingIfNecessary() { return bannerContextView(); }
    std::shared_ptr<TKView> _newBackgroundViewWithFrame(const Rect& frame);
    void _loadRemoteViewControllersWithCompletion(std::function<void()> completion);
    void _setPullDownViewWithCompletion(const std::function<void()>& completion);
    void _setButtonViewController(const std::shared_ptr<KSBannerButtonViewController>& controller);
    // Shows the controller in place of the pull-down view (the buttons
    // included); none takes the shown one away.
    void _setInteractiveViewControllerAnimated(const std::shared_ptr<TKViewController>& controller, bool animated);
    NCInteractiveNotificationHostInterface* _interactiveHost() const;
    void _notifyInteractiveViewControllerAppearedIfNecessary();
    // Each load runs its completion once, whether or not the content came.
    void _loadInlayContentViewWithCompletion(const std::function<void()>& completion);
    void _loadAccessoryViewWithCompletion(const std::function<void()>& completion);
    void _loadSecondaryContentViewWithCompletion(const std::function<void()>& completion);
    void _setAccessoryViewController(const std::shared_ptr<NCBannerAccessoryHostViewController>& controller);
    void _setSecondaryContentViewController(const std::shared_ptr<NCContentHostViewController>& controller);
    void _setInlayContentViewController(const std::shared_ptr<NCContentHostViewController>& controller);
    // A remote view arriving while the banner still shows an earlier context stays hidden.
    void _addRemoteChildWithSetup(const std::shared_ptr<NCContentHostViewController>& child,
                                  const std::function<void(const std::shared_ptr<TKView>&)>& setup);
    void _addChildViewControllerWithSetup(const std::shared_ptr<TKViewController>& child,
                                          const std::function<void()>& setup);
    void _removeChildViewControllerWithCleanup(const std::shared_ptr<TKViewController>& child,
                                               const std::function<void()>& cleanup);
    void _keyboardWillChange(const Notification& notification);
    // The delegate hears that the action will be selected, `beforeBlock`
    // runs, then the action's block, then the delegate hears it was selected.
    void _selectActionWithContextResponse(const std::shared_ptr<KSUIBannerAction>& action,
                                          const std::shared_ptr<Object>& actionContext,
                                          const std::shared_ptr<Object>& response,
                                          const std::function<void()>& beforeBlock = nullptr);
    void _transitionToAction(const std::shared_ptr<KSUIBannerAction>& action);
    double _bannerContentHeight();
    double _minimumBannerContentHeight();
    double _preferredPullDownViewHeight();
    double _pullDownViewHeight();
    TKInterfaceOrientation _windowOrientation() const;
    std::shared_ptr<KSBulletinWindowPresentationController>
    _presentationControllerFor(const std::shared_ptr<TKViewController>& presenting);

    std::shared_ptr<KSBannerButtonViewController> _buttonViewController;
    std::shared_ptr<TKViewController> _interactiveViewController;
    std::shared_ptr<NCBannerAccessoryHostViewController> _accessoryViewController;
    std::shared_ptr<NCContentHostViewController> _secondaryContentViewController;
    std::shared_ptr<NCContentHostViewController> _inlayContentViewController;
    bool _notifiedAppeared = false;
    std::shared_ptr<KSUIBannerContext> _bannerContext;
    std::shared_ptr<KSBannerContainerView> _containerView;
    std::shared_ptr<KSBannerContextView> _bannerContextView;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<TKView> _backgroundView;
    Rect _keyboardFrame;
    double _maximumBannerHeight = 0;
    bool _pulledDown = false;
    bool _listensForRaiseGesture = false;
    bool _manualDismissalEnabled = true;
    bool _invalidated = false;
    bool _joinedWindowClients = false;
    // The transition in flight presents (else it dismisses) the controller.
    bool _transitionPresents = false;
    std::weak_ptr<KSBannerContextViewControllerDelegate> _delegate;
    std::shared_ptr<TKImage> _backgroundImage;
    std::shared_ptr<TKGestureRecognizer> _bannerTapGestureRecognizer;
    std::shared_ptr<KSBulletinWindowPresentationController> _presentationController;

    friend class KSBannerContainerViewControllerTestApi;

    // A tap on the banner runs its default action, once.
    void _handleBannerTapGesture(TKGestureRecognizer& recognizer);
    // A tap around a pulled-down banner asks for its dismissal.
    void _handleBannerContainerTapGesture(TKGestureRecognizer& recognizer);
    // --- Geometry
    Rect _bannerFrameForOrientation(TKInterfaceOrientation orientation);
    Rect _bannerFrame();
    void _updateMaximumHeightsWithOrientation(TKInterfaceOrientation orientation);
    void _updateMaximumHeights();
};
