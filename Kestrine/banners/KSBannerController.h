#pragma once

#include "banners/KSBannerContainerViewController.h"
#include "banners/KSBannerDismissSystemGestureRecognizer.h"
#include "banners/KSBannerGestureHandler.h"
#include "banners/KSBulletinWindowClient.h"

#include "alerts/KSAlertObserver.h"
#include "assistant/KSAssistantObserver.h"
#include "lock/KSLockScreenActionProvider.h"
#include "workspace/KSBannerPresenter.h"

#include "foundation/Object.h"
#include "kestrineui/KSUIBannerTarget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSAlert;
class KSBannerGestureHandler;
class KSUIBannerItem;
class KSUIBannerTargetManager;
class KSBannerContextView;
class KSLockScreenActionContext;
class Notification;
class TKGestureRecognizer;
class TKPanGestureRecognizer;
class TKViewController;

// Why a banner goes, as the rest of the shell says it: 0 none (a modal
// presentation), 1 the user, 2 locking, 3 automatic, 4 the source withdrew it,
// 5 pulled into the notification centre, 6 the notification centre is
// dismissing.
using KSBannerDismissReason = std::int64_t;

// Reveal needs a context; replace needs one and a banner on screen; hide
// takes none and needs a banner on screen.
enum class KSBannerTransitionKind : std::int64_t { Reveal = 0, Replace = 1, Hide = 2 };

// The banner target of the main display. Banner sources register with it and
// signal it; it decides when the next banner may come, takes a context out of
// the sources and shows it in the bulletin window through a banner container
// view controller. It runs each banner's life: reveal, replacement by the next
// banner after 2.375 s, dismissal after 6.375 s, stickiness, waiting while
// the bulletin window is busy, showing sticky banners that went early again,
// suppression by the top alert or application, UI plug-ins and the voice
// assistant, and the reactions to locking. A registry singleton made at
// start-up; main thread only.
class KSBannerController final : public Object,
                                 public KSUIBannerTargetImplementation,
                                 public KSAssistantObserver,
                                 public KSAlertObserver,
                                 public KSBannerContextViewControllerDelegate,
                                 public KSBannerGestureHandlerDelegate,
                                 public KSBannerDismissSystemGestureRecognizerDelegate,
                                 public KSBulletinWindowClient,
                                 public KSBulletinBusyClient,
                                 public KSBannerPresenter,
                                 public KSLockScreenActionProvider {
public:
    static std::shared_ptr<KSBannerController> create();

    // Use sharedInstance: it also starts observing.
    KSBannerController() = default;
    ~KSBannerController() override;

    static constexpr const char* kWillDismissBulletinNotification =
        "KSBannerControllerWillDismissBulletinNotification";
    static constexpr double kDismissInterval = 6.375;
    static constexpr double kReplaceInterval = 2.375;
    static constexpr double kEnableDelay = 1;
    static constexpr std::int64_t kGestureTypePan = 1;
    static constexpr std::int64_t kGestureTypeSystemDismiss = 2;

    // The dismiss reason as the banner view and its source know it: 0 none,
    // 1 the user, 2 the system, 3 the source.
    static std::int32_t bannerViewDismissReason(KSBannerDismissReason reason);

    // --- The banner target
    void registerSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    void unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    void modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>& context) override;
    // A banner shows and is pulled down.
    bool isShowingModalBanner() const override;
    // When the screen dims for idleness: dismissed, animated, even while busy.
    void dismissBannerForIdleDim() override;
    void signalSource(const std::shared_ptr<KSUIBannerSource>& source) override;
    std::shared_ptr<KSUIBannerContext>
    currentBannerContextForSource(const KSUIBannerSource& source) const override;
    void dismissCurrentBannerContextForSource(const KSUIBannerSource& source) override;
    void cacheBannerForContextWithCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                             std::function<void()> completion) override;
    void removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>& context) override;
    const void* bannerTargetIdentifier() const override { return this; }
    std::int64_t bannerTargetIdiom() const override { return 0; }

    // --- For the rest of the shell
    // From the start of a reveal to the end of the hide.
    bool isShowingBanner() const { return _bannerViewController != nullptr; }
    bool isShowingModalBannerWithKeyboard() const;
    bool isTransitioningBanner() const { return _transitionCount != 0; }
    // Nothing happens, and the completion does not run, while no banner
    // shows; a banner whose view is not made yet only runs the completion. An animated dismissal that is not forced waits while the
    // bulletin window is busy. Posts "KSBannerControllerWillDismissBulletinNotification".
    void dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(bool animated,
                                                                   KSBannerDismissReason reason,
                                                                   bool forceEvenIfBusy,
                                                                   std::function<void()> completion);
    void dismissBannerWithAnimationReasonForceEvenIfBusy(bool animated, KSBannerDismissReason reason,
                                                         bool forceEvenIfBusy) override {
        dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, forceEvenIfBusy, nullptr);
    }
    void dismissBannerWithAnimationReason(bool animated, KSBannerDismissReason reason) override {
        dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(animated, reason, false, nullptr);
    }
    void setBannerAlpha(double alpha);
    double currentBannerHeight() const;
    const std::shared_ptr<KSAlert>& topAlert() const { return _topAlert; }
    void setTopAlert(const std::shared_ptr<KSAlert>& alert);
    // The reason of the last hide; none before any.
    std::optional<KSBannerDismissReason> lastDismissReason() const { return _lastDismissReason; }
    const std::shared_ptr<KSBannerContainerViewController>& bannerViewController() const {
        return _bannerViewController;
    }

    // --- Gestures (a pan on the banner, type 1; the system dismiss gesture
    // below it, type 2)
    bool isTrackingDismissGesture() const { return _activeGestureType != 0; }
    std::shared_ptr<TKView>
    viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const override;
    using KSBannerDismissSystemGestureRecognizerDelegate::viewForSystemGestureRecognizer;
    double bannerHeight() const override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    // From the gesture handler: the banner follows the finger.
    void handlerPulledBannerByDisplacement(KSBannerGestureHandler& handler, double displacement) override;
    const std::shared_ptr<TKGestureRecognizer>& _dismissSystemGestureRecognizerValue() const {
        return _dismissSystemGestureRecognizer;
    }

    // --- Lock-screen action provider
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override {
        return _lockScreenActionContext;
    }
    void setLockScreenActionContext(std::shared_ptr<KSLockScreenActionContext> context) {
        _lockScreenActionContext = std::move(context);
    }
    void invalidateLockScreenActionContext() override { _lockScreenActionContext = nullptr; }

    // --- Banner view controller delegate
    void bannerViewControllerWillSelectActionWithContext(KSBannerContainerViewController& controller,
                                                         const std::shared_ptr<KSUIBannerAction>& action,
                                                         const std::shared_ptr<Object>& context) override;
    void bannerViewControllerDidSelectAction(KSBannerContainerViewController& controller) override;
    void bannerViewControllerDidRequestDismissal(KSBannerContainerViewController& controller) override;
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController& controller) override;
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController& controller,
                                              bool sticky) override;
    void bannerViewControllerDidReceiveRaiseGesture(KSBannerContainerViewController& controller) override;
    void bannerViewControllerDidShrinkForKeyboard(KSBannerContainerViewController& controller) override;
    void bannerViewControllerDidPullDown(KSBannerContainerViewController& controller) override;

    // --- Observer roles
    void bulletinWindowStoppedBeingBusy() override;
    void alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>& alert) override;
    void assistantViewWillAppear(const std::shared_ptr<KSAssistantController>& assistant,
                                 KSAssistantViewType viewType) override;
    void assistantViewDidAppear(const std::shared_ptr<KSAssistantController>& assistant,
                                KSAssistantViewType viewType) override;
    void assistantViewWillDisappear(const std::shared_ptr<KSAssistantController>& assistant,
                                    KSAssistantViewType viewType) override;
    void assistantViewDidDisappear(const std::shared_ptr<KSAssistantController>& assistant,
                                   KSAssistantViewType viewType) override;

    // --- Inner state, for tests and diagnostics
    const std::vector<std::shared_ptr<KSUIBannerContext>>& _pendingBannerContextsNeedingRepop() const {
        return _pendingRepop;
    }
    bool _isShowingStickyDurationBanner() const { return _showingStickyDurationBanner; }
    KSBannerDismissReason _overdueDismissReasonValue() const { return _overdueDismissReason; }
    std::int64_t _activeGestureTypeValue() const { return _activeGestureType; }
    bool _hasCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>& context) const {
        return _bannerContextToViewControllerCache.contains(context);
    }

private:
    friend class KSBannerControllerTestApi;
    void _init();
    void _updateBannerSuppressionState() {
        _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(true, true);
    }
    void _updateBannerSuppressionStateAndDequeueIfPossibleWithDelay(bool dequeue, bool delay);
    void _dequeueAfterDelayIfPossible();
    bool _canDequeueIgnoringStickyBanner(bool ignoreSticky) const;
    std::shared_ptr<TKViewController> _viewControllerForPresentation() const;
    bool _isPresentationViewControllerTransitioning() const;
    bool _isItemShowable(const KSUIBannerItem* item) const;
    void _performAfterPresentationTransition(std::function<void()> block);
    void _suppressionNotification(const Notification& notification);
    void _makeDismissSystemGestureRecognizer();
    bool _dequeueBannerIfPossible() {
        return _dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(false, 3);
    }
    bool _dequeueBannerIfPossibleIgnoringStickyBannerExistingDismissReason(bool ignoreSticky,
                                                                           KSBannerDismissReason reason);
    void _dropRepopContextsOfSource(const KSUIBannerSource* source);
    void _setBannerSticky(bool sticky);
    void _setupBannerDismissTimers();
    void _cancelBannerDismissTimers();
    void _replaceIntervalElapsed();
    void _dismissIntervalElapsed();
    void _tryToDismissWithAnimationReasonForceEvenIfBusyCompletion(bool animated,
                                                                   KSBannerDismissReason reason,
                                                                   bool forceEvenIfBusy,
                                                                   std::function<void()> completion);
    void _setOverdueCompletionBlock(std::function<void()> block);
    void _dismissOverdueOrDequeueIfPossible();
    void _lockStateChanged(const Notification& notification);
    void _screenUndimmed(const Notification& notification);
    void _fireCompletionBlockForBannerAnimationForAssistantRevealIfNecessary();
    void _fireCompletionBlockForBannerAnimationForAssistantDismissIfNecessary();
    std::shared_ptr<KSBannerContextView> _bannerContextView() const;

    // Transitions
    void _presentBannerForContextReason(const std::shared_ptr<KSUIBannerContext>& context,
                                        KSBannerDismissReason reason);
    void
    _performRevealTransitionWithContextAnimatedCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                                          bool animated, std::function<void()> completion);
    void
    _performReplaceTransitionWithContextReasonCompletion(const std::shared_ptr<KSUIBannerContext>& context,
                                                         KSBannerDismissReason reason,
                                                         std::function<void()> completion);
    void _performHideTransitionWithContextAnimatedReasonCompletion(
        const std::shared_ptr<KSUIBannerContext>& context, bool animated, KSBannerDismissReason reason,
        std::function<void()> completion);
    void _finishHideReasonCompletion(const std::shared_ptr<KSBannerContainerViewController>& viewController,
                                     KSBannerDismissReason reason, const std::function<void()>& completion);
    void _setBannerViewControllerForContext(const std::shared_ptr<KSUIBannerContext>& context);
    std::shared_ptr<KSBannerContainerViewController> _newBannerContextViewController();
    void _updateLockScreenForBannerVisible(bool visible);
    void _setTransitionReasonsHeld(bool held);

    // Gestures
    void _addPanGestureRecognizerToBanner();
    void _updateGestureHandlerWithStateType(std::int64_t state, std::int64_t type);
    void _handleGestureStateLocationDisplacementVelocity(std::int64_t state, const Point& location,
                                                         double displacement, double velocity);
    void _removeActiveGestureHandler();

    std::vector<std::shared_ptr<KSUIBannerSource>> _sources;
    std::vector<std::shared_ptr<KSUIBannerContext>> _pendingRepop;
    std::shared_ptr<KSAlert> _topAlert;
    std::shared_ptr<KSBannerContainerViewController> _bannerViewController;
    bool _replaceDelayIsActive = false;
    bool _showingStickyDurationBanner = false;
    bool _suppressingBanners = false;
    bool _enableDelayActive = false;
    bool _assistantIsFullyVisible = false;
    bool _locked = false;
    std::uint64_t _transitionCount = 0;
    std::int64_t _activeGestureType = 0;
    std::shared_ptr<KSBannerGestureHandler> _activeGestureHandler;
    KSBannerDismissReason _overdueDismissReason = 0;
    std::function<void()> _overdueCompletionBlock;
    // The manager this controller registered with as a target, to leave it
    // when the controller goes.
    std::weak_ptr<KSUIBannerTargetManager> _targetManager;
    bool _dismissingBannerForAssistantReveal = false;
    bool _dismissingBannerForAssistantDismiss = false;
    std::function<void()> _assistantRevealCompletionBlock;
    std::function<void()> _assistantDismissCompletionBlock;
    std::map<std::shared_ptr<KSUIBannerContext>, std::shared_ptr<KSBannerContainerViewController>>
        _bannerContextToViewControllerCache;
    std::shared_ptr<KSLockScreenActionContext> _lockScreenActionContext;
    std::shared_ptr<TKGestureRecognizer> _dismissSystemGestureRecognizer;
    std::shared_ptr<TKPanGestureRecognizer> _bannerPanGestureRecognizer;
    std::optional<KSBannerDismissReason> _lastDismissReason;

    // Test hook of the other areas: puts a banner in place at once, without a
    // context or a presentation; `modal` leaves it pulled down, `busy` sticky
    // (the way a banner being handled is).
    void _noteBannerShownModalBusy(bool modal, bool busy);
    // The two gestures' actions.
    void _handleBannerPanGesture(TKGestureRecognizer& recognizer);
    void _handleDismissBannerSystemGesture(TKGestureRecognizer& recognizer);
    // The system dismiss gesture at `position` (in the banner's superview).
    void _handleSystemDismissGestureWithStatePositionVelocity(std::int64_t state, const Point& position,
                                                              double velocity);
    // Every reveal, replace and hide passes here; misuse raises.
    void _performTransitionWithAnimationContextReasonCompletion(
        KSBannerTransitionKind kind, bool animated, const std::shared_ptr<KSUIBannerContext>& context,
        KSBannerDismissReason reason, std::function<void()> completion);
};
