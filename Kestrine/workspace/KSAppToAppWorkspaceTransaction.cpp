/*
 * Moves the display between applications, the home screen and the main switcher, choosing the
 * animation from where the transition starts and ends. _beginTransition prepares an automatic
 * picture in picture and an order number, which the hooks before, at and after the animation read
 * to decide which of them starts it. _setupAnimation keeps the chosen controller in _animation,
 * and a further request may cancel or restart it midway. Completion releases the hold on icon
 * rotation and closes the lifecycle notes opened when the animation began.
 */
#include "workspace/KSAppToAppWorkspaceTransaction.h"

#include "animations/KSDismissOverlaysAnimationController.h"
#include "animations/KSUIAnimationController.h"
#include "animations/KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSFolder.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSBannerPresenter.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSSwitcherTransitionAnimations.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKFrozenLayerTree.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKRenderer.h"

#include <algorithm>
#include <utility>

namespace {

// The banner reason of a dismissal because its application came to the front.
constexpr std::int64_t kBannerDismissalReasonApplicationActivated = 1;
// A longer suspension delay than this is ignored.
constexpr double kMaximumSuspensionAnimationDelay = 3.0;
// The reason this transaction holds the icons still by.
constexpr std::string_view kIconRotationReason = "KSAppToAppWorkspaceTransaction";

// The home screen as the workspace reaches it.
KSHomeScreenWorkspaceProvider& homeScreen() {
    // The provider is dereferenced directly, so the main workspace must exist and have its home
    // screen provider before this is called.
    return *KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen;
}

// Multitasking as the workspace reaches it.
KSMultitaskingWorkspaceProvider& multitasking() {
    return *KSShellServices::current().workspace().mainWorkspace()->providers().multitasking;
}

// Null when the main display has no scene manager; callers have to test for it.
std::shared_ptr<KSSceneLayoutViewController> mainLayoutController() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return manager ? manager->layoutController() : nullptr;
}

// The home screen's icon for `identifier`, or none.
std::shared_ptr<KSLeafIcon> leafIconForIdentifier(const std::string& identifier) {
    const auto model = homeScreen().iconModel();
    return model && !identifier.empty() ? model->leafIconForIdentifier(identifier) : nullptr;
}

// A folder is open and does not show `icon`.
bool openFolderHidesIcon(const std::shared_ptr<KSLeafIcon>& icon) {
    const auto expanded = homeScreen().expandedIcon();
    if (!expanded) return false;
    const auto folder = expanded->folder();
    // While a folder is open, an unknown icon counts as hidden, and so does any icon when the
    // expanded one has no folder.
    return !icon || !folder || !folder->indexPathForIcon(*icon);
}

// The zoom between the home screen and `application`, which it moves
// whether or not the request's own layout names it.
bool previousSideAppIsPinned(KSWorkspaceApplicationTransitionContext& context) {
    // Reads the layout before the transition; another kind of layout, or one without a side
    // application, counts as not pinned.
    const auto previous = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context.previousLayoutState());
    const auto& side = previous ? previous->sideAppState() : nullptr;
    return side && side->presentationStyle() == KSSideAppPresentationStyle::Pinned;
}

std::shared_ptr<KSUIAnimationZoomApp>
homeScreenZoom(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request,
               KSUIAnimationZoomApp::ZoomDirection direction, const std::shared_ptr<KSWorkspaceApplication>& application) {
    auto zoom = homeScreen().makeZoomAnimation(request, direction);
    const bool up = direction == KSUIAnimationZoomApp::ZoomDirection::Up;
    // Going up, the application is passed as the one activating, and going down as the one
    // deactivating; the other place stays null.
    zoom->setTransitionContextProvider(
        std::make_shared<KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider>(
            up ? application : nullptr, up ? nullptr : application));
    return zoom;
}

// The entity a further request brings to the primary role, else the one it activates.
std::shared_ptr<KSWorkspaceEntity> destinationOf(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    if (!context) return nullptr;
    auto entity = context->entityForLayoutRole(KSLayoutRole::Primary);
    return entity ? entity : context->activatingEntity();
}

// A missing entity matches nothing, so two nulls are not the same. canPerformAdditionalTransition
// relies on this to refuse a request without a destination.
bool sameIdentifier(const std::shared_ptr<KSWorkspaceEntity>& left,
                    const std::shared_ptr<KSWorkspaceEntity>& right) {
    return left && right && left->identifier() == right->identifier();
}

bool isPrimarySwitcher(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity && entity->isPrimarySwitcherEntity();
}

// The switcher's own animation away, for a request that leaves it.
std::shared_ptr<KSUIAnimationController>
dismissSwitcherAnimation(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // No switcher may be registered, in which case the transition goes without an animation.
    auto* const switcher = KSRegisteredSwitcherTransitionAnimations();
    return switcher ? switcher->dismissSwitcherAnimation(request) : nullptr;
}

} // namespace

KSAppToAppWorkspaceTransaction::KSAppToAppWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSToAppsWorkspaceTransaction(std::move(request)) {}

void KSAppToAppWorkspaceTransaction::_begin() {
    activateApplications();
    KSToAppsWorkspaceTransaction::_begin();
}

// Without an animation controller there is nothing to wait for, so interruption is allowed.
bool KSAppToAppWorkspaceTransaction::_canBeInterrupted() const {
    const auto& controller = animationController();
    return !controller || controller->isReasonableMomentToInterrupt();
}

// Withholds the restore when a gesture took an application away to the launcher, even where the
// inherited answer is yes.
bool KSAppToAppWorkspaceTransaction::shouldRestoreKestrineContentOnCleanup() const {
    return KSToAppsWorkspaceTransaction::shouldRestoreKestrineContentOnCleanup() &&
           !(_deactivatingAppFromAppToAppGesture && isGoingToLauncher());
}

void KSAppToAppWorkspaceTransaction::_beginTransition() {
    // Once set, kept for the rest of the transaction.
    for (const auto& application : fromApplications()) {
        // Both flags only ever gain here: one leaving application with the setting is enough, and
        // a later pass without it does not clear them.
        _deactivatingAppFromAppToAppGesture = _deactivatingAppFromAppToAppGesture ||
            application->boolForDeactivationSetting(kKSDeactivationSettingAppToAppSystemGesture);
        _appQuitFromSwitcher =
            _appQuitFromSwitcher || application->boolForDeactivationSetting(kKSDeactivationSettingAppForceQuitFromSwitcher);
    }
    // A newer transition replaces the picture in picture of the one before.
    if (_autoPiPTransaction) {
        // The block is cleared before the interruption, so the end of the old picture in picture
        // cannot push the new transition forward.
        _autoPiPTransaction->setCompletionBlock(nullptr);
        if (_autoPiPTransaction->isRunning()) {
            _autoPiPTransaction->interruptWithReason("NewTransition");
        }
    }
    _autoPiPTransaction = multitasking().makeAutoPiPTransaction(transitionRequest());
    // A new group for each transition, so that waiting for this one does not include entries made
    // for the one before.
    _pipDuringSwitchTransitionTasksGroup = std::make_shared<DispatchGroup>();
    // The order is 0 before the animation, 1 alongside it and 2 after it. One that fades in gets 2
    // whatever the destination; otherwise going to the launcher gives 0 and anything else 1.
    if (_autoPiPTransaction->fadesIn()) {
        _autoPIPTransitionOrder = 2;
    } else {
        _autoPIPTransitionOrder = isGoingToLauncher() ? 0 : 1;
    }
}

namespace {

// The picture in picture's end lets the switch go on, started or not.
SWTransaction::CompletionBlock runningWhateverTheOutcome(std::function<void()> completion) {
    // The success flag is ignored on purpose of the contract here: a picture in picture that
    // failed must not hold up the switch.
    return [completion = std::move(completion)](bool) {
        if (completion) {
            completion();
        }
    };
}

} // namespace

KSAppToAppWorkspaceTransaction::~KSAppToAppWorkspaceTransaction() {
    if (_autoPiPTransaction) {
        // The picture in picture transaction is shared and may outlive this object; clearing its
        // block keeps its end from continuing a switch that is gone.
        _autoPiPTransaction->setCompletionBlock(nullptr);
    }
}

bool KSAppToAppWorkspaceTransaction::_hasPreAnimationTasks() const {
    return _autoPiPTransaction && _autoPiPTransaction->hasEntityToPiP() && _autoPIPTransitionOrder == 0;
}

void KSAppToAppWorkspaceTransaction::_performPreAnimationTasksWithCompletion(std::function<void()> completion) {
    // Returns without calling the completion, so a caller has to ask _hasPreAnimationTasks first.
    // The counterpart after the animation calls it even when there is nothing to do.
    if (!_hasPreAnimationTasks()) {
        return;
    }
    // Set before the child is added, so that an end which comes at once is still heard.
    _autoPiPTransaction->setCompletionBlock(runningWhateverTheOutcome(std::move(completion)));
    addChildTransaction(_autoPiPTransaction);
}

bool KSAppToAppWorkspaceTransaction::_hasPostAnimationTasks() const {
    // Order 1 counts although its transaction was started in _animationWillBegin, because its end
    // still has to be awaited; order 2 has yet to be started.
    return _autoPiPTransaction && _autoPiPTransaction->hasEntityToPiP() &&
           (_autoPIPTransitionOrder == 1 || _autoPIPTransitionOrder == 2);
}

void KSAppToAppWorkspaceTransaction::_performPostAnimationTasksWithCompletion(std::function<void()> completion) {
    if (_hasPostAnimationTasks() && _autoPIPTransitionOrder == 1) {
        // The completion runs on the main queue once the group is empty. If the video has already
        // finished, or the group was never entered, that is as soon as the queue gets to it.
        _pipDuringSwitchTransitionTasksGroup->notify(DispatchQueue::main(), [completion = std::move(completion)] {
            if (completion) {
                completion();
            }
        });
    } else if (_hasPostAnimationTasks()) {
        _autoPiPTransaction->setCompletionBlock(runningWhateverTheOutcome(std::move(completion)));
        addChildTransaction(_autoPiPTransaction);
    } else if (completion) {
        // Nothing is left to wait for, either because there is no entity to float or because it
        // went before the animation.
        completion();
    }
}

void KSAppToAppWorkspaceTransaction::_synchronizeWithSceneUpdates() {
    KSToAppsWorkspaceTransaction::_synchronizeWithSceneUpdates();
    // One leaving application that behaves as the caller is enough to clear the flag; entities
    // without an application record are passed over.
    if (std::ranges::any_of(fromApplications(), [](const auto& application) {
            return application->application() && application->application()->info()->behavesAsCaller();
        })) {
        KSWorkspaceClearInterruptedByPhoneFlag();
    }
}

void KSAppToAppWorkspaceTransaction::_handleApplicationDidNotChange(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    // An application already in front that is asked to open a URL says it opened it.
    if (const Value url = application->objectForActivationSetting(kKSAppActivationSettingURL); url.isString()) {
        // The URL is read from the application passed in, but the opening is noted on every
        // arriving application that has a record.
        for (const auto& toApplication : toApplications()) {
            if (const auto& record = toApplication->application()) {
                record->noteDidOpenURL(url.stringValue(""));
            }
        }
    }
    // One arriving application that came from a banner or a notification's content extension is
    // enough to dismiss the banner.
    if (std::ranges::any_of(toApplications(), [](const auto& toApplication) {
            return toApplication->boolForActivationSetting(kKSAppActivationSettingFromBanner) ||
                   toApplication->boolForActivationSetting(kKSAppActivationSettingFromNotificationContentExtension);
        })) {
        if (const auto banners = KSShellServices::current().workspace().bannerPresenterIfExists()) {
            banners->dismissBannerWithAnimationReason(true, kBannerDismissalReasonApplicationActivated);
        }
    }
    KSToAppsWorkspaceTransaction::_handleApplicationDidNotChange(application);
}

bool KSAppToAppWorkspaceTransaction::_transitionWasCancelled() const {
    // With no animation there is nothing to cancel, so the answer is false.
    return _animation && _animation->transitionWasCancelled();
}

std::uint64_t KSAppToAppWorkspaceTransaction::_serialOverlayPreDismissalOptions() const {
    // While the switcher leaves by its own animation, notification center and control center are
    // taken out of the mask and stay. This test comes first, so the assistant exception below does
    // not apply then.
    if (auto* const switcher = KSRegisteredSwitcherTransitionAnimations();
        switcher && switcher->isDismissSwitcherAnimation(_animation)) {
        return kKSOverlayDismissAll & ~(kKSOverlayDismissNotificationCenter | kKSOverlayDismissControlCenter);
    }
    const auto primary = _transitionContext()->entityForLayoutRole(KSLayoutRole::Primary);
    // An application opened from such a suggestion keeps the assistant up while the other overlays
    // go.
    if (primary && !primary->objectForActivationSetting(kKSAppActivationSettingVeskaPellisAppSuggestion).isNull()) {
        return kKSOverlayDismissAll & ~kKSOverlayDismissAssistant;
    }
    return kKSOverlayDismissAll;
}

std::shared_ptr<KSUIAnimationController> KSAppToAppWorkspaceTransaction::_setupAnimation() {
    // A suggested controller is used once: the local keeps it while the stored one is cleared, so
    // a later setup chooses its own.
    if (auto suggested = suggestedAnimationController()) {
        setSuggestedAnimationController(nullptr);
        _animation = std::move(suggested);
    } else {
        // setupAnimationFromTo reports through these two members, so they are cleared first to
        // keep an earlier choice from being read as its answer.
        _swapAnimation.reset();
        _performingDosidoWithPinnedSideSwitcherVisible = false;
        _animation = setupAnimationFromTo(fromApplications(), toApplications());
        // Where there is an application swap the white point follows the swap itself, not the
        // controller composed around it.
        KSSceneLayoutWhitePointAdaptationFollowAnimation(_swapAnimation ? _swapAnimation : _animation,
                                                         transitionRequest());
        _swapAnimation.reset();
        if (_performingDosidoWithPinnedSideSwitcherVisible) {
            // The side switcher's dismissal becomes the controller that is returned, with the swap
            // as its child. _animation still holds the inner one, which is what later cancelling
            // or restarting acts on.
            auto dismissal = multitasking().makeDismissSideSwitcherAnimation(transitionRequest());
            if (_animation) {
                dismissal->addCoordinatingChildTransactionWithSchedulingPolicy(_animation, 1);
            }
            return dismissal;
        }
    }
    return _animation;
}

std::shared_ptr<KSUIAnimationController> KSAppToAppWorkspaceTransaction::setupAnimationFromTo(
    const std::vector<std::shared_ptr<KSWorkspaceApplication>>& from,
    const std::vector<std::shared_ptr<KSWorkspaceApplication>>& to) {
    const auto& context = _transitionContext();
    if (!context) return nullptr;
    // True when at most one application leaves and at most one arrives, including none on either
    // side.
    const bool single = from.size() <= 1 && to.size() <= 1;
    // The applications in the primary role before and after. A request that
    // names only the application to activate, or a layout that records no
    // elements, leaves them to the applications this transaction moves.
    auto previous = context->previousApplicationForLayoutRole(KSLayoutRole::Primary);
    if (!previous && from.size() == 1) previous = from.front();
    const auto next = context->activatingApplication();
    const bool disabled = context->animationDisabled();

    // The applications stay the same and only the switcher comes up, so its own presentation is
    // used.
    if (!toAndFromAppsDiffer() && isGoingToMainSwitcher()) {
        if (disabled) return nullptr;
        auto* const switcher = KSRegisteredSwitcherTransitionAnimations();
        if (!switcher) return nullptr;
        // Given before the animation is asked for, so that the earlier layout and the active alert
        // are in place when it is made.
        switcher->setPreviousLayoutStateWithTopAlert(
            std::dynamic_pointer_cast<KSMainDisplayLayoutState>(context->previousLayoutState()),
            KSWorkspaceActiveAlert());
        return switcher->presentSwitcherAnimation(transitionRequest());
    }
    // Back from the switcher to the applications it covered, the switcher
    // still leaves by its own animation (below).
    if (!toAndFromAppsDiffer() && !isFromMainSwitcher()) {
        // With the same applications before and after, only a rotation is left to animate, and
        // that only for a single application with no side switcher.
        if (!single || isFromSideSwitcher()) return nullptr;
        // Needs a known target orientation and a previous application that is Trellis capable;
        // failing either, the change happens without animation.
        const bool rotating = context->interfaceOrientation() != TKInterfaceOrientation::Unknown && previous &&
                              previous->application() && previous->application()->isTrellisCapable();
        const auto layout = rotating && !disabled ? mainLayoutController() : nullptr;
        return layout ? layout->animationControllerForRotatingWithTransitionRequest(transitionRequest()) : nullptr;
    }
    // Leaves before the icons are held still, so on the way to the launcher this transaction
    // places no hold.
    if (isGoingToLauncher()) return _animationToLauncherFrom(previous);

    // The icons hold still until the transaction completes.
    homeScreen().setAllowIconRotationForReason(false, std::string(kIconRotationReason));
    // Tested after the icons are held, so a switch without animation holds them until completion
    // as well.
    if (disabled || (next && (next->boolForActivationSetting(kKSAppActivationSettingNoAnimate) ||
                              next->boolForActivationSetting(kKSAppActivationSettingFromSystemGesture)))) {
        return nullptr;
    }
    // With several applications involved there may be no single previous one, so any leaving
    // application counts.
    const bool hasFrom = previous || (!single && !from.empty());
    // Starting in the switcher and ending there with no application leaving is the one case that
    // falls through to the launcher animation below.
    if (isFromMainSwitcher() && (hasFrom || !isGoingToMainSwitcher())) {
        return dismissSwitcherAnimation(transitionRequest());
    }
    if (hasFrom) {
        const auto layout = mainLayoutController();
        // Analogous entities are not swapped; the layout controller animates the change within
        // what is on screen.
        if (KSWorkspaceEntitiesAreAnalogous(next, previous)) {
            return layout ? layout->animationControllerForTransitionRequest(transitionRequest()) : nullptr;
        }
        // An application swap. A pinned side switcher shrinks away as the applications change.
        _performingDosidoWithPinnedSideSwitcherVisible = isFromSideSwitcher() && previousSideAppIsPinned(*context);
        const bool fromBreadcrumb = next && next->boolForActivationSetting(kKSAppActivationSettingFromBreadcrumb);
        const bool reversed = next && next->boolForActivationSetting(kKSAppActivationSettingReverseAnimation);
        // The direction is 1 when exactly one of the two settings is on and 2 otherwise. A
        // breadcrumb alone gives 1, a breadcrumb with the reverse setting gives 2, and neither
        // gives 2.
        auto dosido = multitasking().makeDosidoAnimation(transitionRequest(), fromBreadcrumb != reversed ? 1 : 2,
                                                         _fromAppWantsLiveContentForDosido());
        // Kept before the pointer is moved away below, because _setupAnimation needs the bare swap
        // for the white point.
        _swapAnimation = dosido;
        return layout ? layout->composedAnimationControllerForDosidoWithTransitionRequestUsing(transitionRequest(),
                                                                                               std::move(dosido))
                      : dosido;
    }
    // No application leaves, so the arriving one comes up from the home screen.
    return _animationFromLauncherTo(next);
}

std::shared_ptr<KSUIAnimationController>
KSAppToAppWorkspaceTransaction::_animationToLauncherFrom(const std::shared_ptr<KSWorkspaceApplication>& previous) {
    if (previous) {
        // An application sent away by a system gesture gets no animation from here.
        if (previous->boolForDeactivationSetting(kKSDeactivationSettingAppViaSystemGesture)) return nullptr;
        const auto asked = previous->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDelay);
        // Anything that is not a number counts as no delay. A delay of 3.0 is still accepted,
        // while 3.5 is logged and set to 0 both here and in the setting.
        double delay = asked.isNumber() ? asked.asDouble().value_or(0) : 0;
        if (delay > kMaximumSuspensionAnimationDelay) {
            KSLogCommon().error("Ignoring too long suspension animation delay %f for %@", delay,
                                previous->succinctDescription());
            delay = 0;
            // The zoom reads its delay from this setting.
            previous->setObjectForDeactivationSetting(Value(0.0), kKSDeactivationSettingAppAnimationDelay);
        }
        if (delay > 0) {
            previous->setObjectForDeactivationSetting(Value(delay), kKSDeactivationSettingAppAnimationDelay);
        }
    }
    // Done ahead of the early returns below, so the orientation is updated even when nothing will
    // be animated.
    if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
        host->updateNativeOrientation("AppToApp setting up animation to launcher");
    }
    const auto context = _transitionContext();
    if (context->animationDisabled() || KSWorkspaceLockScreen().hasAnyLockState())
        return nullptr;
    if (isFromMainSwitcher()) return dismissSwitcherAnimation(transitionRequest());
    // Reached only when the transition did not start in the main switcher, so the force-quit flag
    // has no say over the switcher's own dismissal.
    if (_appQuitFromSwitcher || !previous || !previous->application()) return nullptr;
    const auto icon = leafIconForIdentifier(previous->application()->iconIdentifier());
    // A folder that does not contain the application's icon would stand in the way of the zoom, so
    // the home screen goes back to its root list first.
    if (openFolderHidesIcon(icon)) {
        homeScreen().popToCurrentRootIconList();
    }
    const auto request = transitionRequest();
    // A breadcrumb back to the launcher swaps instead of zooming, in the same direction 1 that a
    // plain breadcrumb gets between applications.
    if (request->source() == KSActivationSource::Breadcrumb) {
        return multitasking().makeDosidoAnimation(request, 1, _fromAppWantsLiveContentForDosido());
    }
    // The content is restored before the next line captures it; the other way round the frozen
    // copy could lack it.
    homeScreen().restoreContent();
    // Captured ahead in case a further request turns this dismissal towards the switcher.
    // performAdditionalTransition then uses it, and _didComplete drops it if nobody did.
    _homeScreenForDismissToSwitcher = _frozenHomeScreenForDismissToSwitcherWithZoomDownTransitionContext(*context);
    auto zoom = homeScreenZoom(request, KSUIAnimationZoomApp::ZoomDirection::Down, previous);
    // A system gesture drives the zoom in steps, using the zoom's own animation settings.
    if (request->source() == KSActivationSource::SystemGesture) {
        zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
    }
    return zoom;
}

bool KSAppToAppWorkspaceTransaction::_fromAppWantsLiveContentForDosido() const {
    // One arriving application that asks for it is enough.
    return std::ranges::any_of(toApplications(), [](const auto& application) {
        return application->boolForActivationSetting(kKSAppActivationSettingAnimatePreviousWithoutPNG);
    });
}

// Puts a wallpaper view behind the live icon list for a moment, freezes the whole layer tree and
// takes the view out again, so the copy has a background while the home screen ends up as it was.
KSAppToAppWorkspaceTransaction::FrozenHomeScreen
KSAppToAppWorkspaceTransaction::_frozenHomeScreenForDismissToSwitcherWithZoomDownTransitionContext(
    KSWorkspaceApplicationTransitionContext& context) const {
    const auto home = homeScreen().iconListView();
    const auto effect = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
    effect->setFullscreen(true);
    effect->setForcesOpaque(true);
    effect->setClipsToBounds(true);
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    // With reduced transparency on, the normal wallpaper style replaces the one chosen in the
    // switcher's settings.
    effect->setStyle(accessibility && accessibility->isReduceTransparencyEnabled()
                         ? KSWallpaperStyleNormal
                         : KSShellServices::current()
                               .settings().prototypeController()
                               ->rootSettings()
                               ->appSwitcherSettings()
                               ->deckSwitcherForegroundWallpaperStyle());
    auto wrapper = std::make_shared<KSOrientationTransformWrapperView>(home->bounds());
    if (const auto& layoutState = context.layoutState()) {
        // Uses the orientation of the layout being entered; without a layout the wrapper keeps its
        // own.
        wrapper->setContainerOrientation(layoutState->interfaceOrientation());
    }
    wrapper->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    wrapper->addContentView(effect);
    home->addSubview(wrapper);
    // Sent to the back so that the icons stay in front of the wallpaper in the capture.
    home->sendSubviewToBack(wrapper);
    // Commits the pending layer changes, so that the wrapper just added is part of what is frozen.
    TKLayerTransaction::flush();
    // The wrapper is kept with the frozen tree, so it stays alive after it leaves the view
    // hierarchy.
    FrozenHomeScreen frozen{TKFrozenLayerTree(*home->layer()), wrapper};
    wrapper->removeFromSuperview();
    return frozen;
}

std::shared_ptr<TKView> KSAppToAppWorkspaceTransaction::_takeHomeScreenSnapshotViewForDismissToSwitcher() {
    // Taking the copy empties the member, so a second call returns null until another is captured.
    const FrozenHomeScreen frozen = std::exchange(_homeScreenForDismissToSwitcher, {});
    if (!frozen.layer) return nullptr;
    const auto surface = TKRenderer::surfaceWithLayerScale(frozen.layer, 1);
    // If drawing fails the result is an image view without an image, not null.
    return std::make_shared<TKImageView>(surface ? TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 1, false)
                                                 : nullptr);
}

std::shared_ptr<KSUIAnimationController>
KSAppToAppWorkspaceTransaction::_animationFromLauncherTo(const std::shared_ptr<KSWorkspaceApplication>& next) {
    if (!next || !next->application()) return nullptr;
    const auto leafIdentifier = next->objectForActivationSetting(kKSAppActivationSettingFromIconWithLeafIdentifier);
    // The identifier of the icon that was tapped comes first; without one the application's own
    // icon is looked up.
    const auto icon = leafIconForIdentifier(leafIdentifier.asString().value_or(next->application()->iconIdentifier()));
    // In these cases the home screen icon is covered or not the starting point, so the application
    // comes in by a swap instead of zooming out of the icon.
    if (next->boolForActivationSetting(kKSAppActivationSettingQuesaVisible) ||
        next->boolForActivationSetting(kKSAppActivationSettingTodayViewVisible) ||
        next->boolForActivationSetting(kKSAppActivationSettingBannerLongLookVisible) || openFolderHidesIcon(icon)) {
        return multitasking().makeDosidoAnimation(transitionRequest(), 0, false);
    }
    return homeScreenZoom(transitionRequest(), KSUIAnimationZoomApp::ZoomDirection::Up, next);
}

void KSAppToAppWorkspaceTransaction::_handleApplicationUpdateScenesTransactionFailed(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&) {
    const auto& controller = animationController();
    // Only an animation that has not started is stopped and cleaned up; one already running is
    // left to play on.
    if (controller && controller->waitingToStart()) {
        controller->interrupt();
        _cleanUpAfterAnimation();
    }
}

void KSAppToAppWorkspaceTransaction::_clearAnimation() {
    // This class holds its own pointer to the animation besides the inherited one, and both have
    // to go.
    _animation.reset();
    KSToAppsWorkspaceTransaction::_clearAnimation();
}

void KSAppToAppWorkspaceTransaction::_cleanUpAfterAnimation() {
    _clearAnimation();
    if (_autoPiPTransaction) {
        // Nothing should continue the switch from the picture in picture once the animation has
        // been cleaned up.
        _autoPiPTransaction->setCompletionBlock(nullptr);
    }
    performToAppStateCleanup();
}

void KSAppToAppWorkspaceTransaction::_animationWillBegin(bool animated) {
    const auto to = toApplications();
    if (animated) {
        // Remembered so that _didComplete sends the matching did-animate note only to lifecycles
        // that were told an animation would come.
        _animatedActivation = true;
        for (const auto& application : to) {
            if (const auto& record = application->application())
                record->lifecycle().willAnimateActivation();
        }
        _animatedDeactivation = true;
        for (const auto& application : deactivatingApplications()) {
            if (const auto& record = application->application())
                record->lifecycle().willAnimateDeactivation(true);
        }
    }
    // Told whether or not the change is animated, provided an application arrives.
    if (!to.empty() && fullScreenAlertManager()) {
        fullScreenAlertManager()->applicationWillAnimateActivation();
    }
    // The video floats alongside the animation; what follows it waits for it.
    if (_autoPiPTransaction && _autoPiPTransaction->hasEntityToPiP() && _autoPIPTransitionOrder == 1) {
        const auto group = _pipDuringSwitchTransitionTasksGroup;
        // Entered before the child is added, so its leave cannot come first. The block holds the
        // group itself and not this object, so it leaves the same group it entered even if the
        // member has been replaced since.
        group->enter();
        _autoPiPTransaction->setCompletionBlock([group](bool) { group->leave(); });
        addChildTransaction(_autoPiPTransaction);
    }
}

void KSAppToAppWorkspaceTransaction::_animationDidFinish() {
    // Clearing the flag while reading it means the deactivation notes go out once, and not at all
    // if the beginning was not animated.
    if (!std::exchange(_animatedDeactivation, false)) return;
    for (const auto& application : deactivatingApplications()) {
        if (const auto& record = application->application())
            record->lifecycle().didAnimateDeactivation();
    }
}

void KSAppToAppWorkspaceTransaction::_didComplete() {
    _homeScreenForDismissToSwitcher = {};
    // Activation is closed here at the end of the transaction, while deactivation was closed as
    // soon as the animation finished.
    if (_animatedActivation) {
        for (const auto& application : toApplications()) {
            if (const auto& record = application->application())
                record->lifecycle().didAnimateActivation();
        }
    }
    _cleanUpAfterAnimation();
    // Must use the same reason string as the hold, since the release is made under that name.
    homeScreen().setAllowIconRotationForReason(true, std::string(kIconRotationReason));
    if (!_preventWhitePointAdaptationStrengthUpdateOnComplete) {
        if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
            whitePoint->updateWhitePointAdaptationStrength();
        }
    }
    KSToAppsWorkspaceTransaction::_didComplete();
}

// Decides whether a further request can be met by altering the zoom now running. Opening Mail from
// the home screen, a request for the home screen can cancel the zoom, and once cancelled a request
// for Mail can restart it.
bool KSAppToAppWorkspaceTransaction::canPerformAdditionalTransition(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    const auto& context = request ? request->applicationContext() : nullptr;
    if (!context || context->isBackground()) return false;
    const auto zoom = std::dynamic_pointer_cast<KSUIAnimationZoomApp>(_animation);
    // Only a zoom that has started and not yet finished can be turned; swaps and switcher
    // animations refuse here.
    if (!zoom || zoom->waitingToStart() || zoom->isFinishedAnimating()) return false;
    if (const auto car = KSWorkspaceCorvid(); car && car->isCorvidActive())
        return false;
    const auto destination = destinationOf(*request);
    const auto& own = _transitionContext();
    const auto ownDestination = own->entityForLayoutRole(KSLayoutRole::Primary);
    // Turning a dismissal to the home screen into the switcher is allowed without asking whether
    // the zoom can be cancelled or restarted.
    if (isPrimarySwitcher(destination) && ownDestination && ownDestination->isHomeScreenEntity()) {
        return true;
    }
    if (zoom->transitionWasCancelled()) {
        // A cancelled zoom is on its way back, so only its original destination makes sense,
        // reached by restarting it.
        return zoom->transitionSupportsRestarting() && sameIdentifier(destination, ownDestination);
    }
    return zoom->transitionSupportsCancelling() &&
           sameIdentifier(destination, own->previousEntityForLayoutRole(KSLayoutRole::Primary));
}

void KSAppToAppWorkspaceTransaction::prepareToPerformAdditionalTransition(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KSToAppsWorkspaceTransaction::prepareToPerformAdditionalTransition(request);
    const auto& context = request->applicationContext();
    if (!context || !isPrimarySwitcher(context->entityForLayoutRole(KSLayoutRole::Primary))) return;
    // The hold comes before _completeCurrentTransition below, which could otherwise complete the
    // whole transaction before the switcher's transition is performed. performAdditionalTransition
    // or cancelAdditionalTransition lets it go.
    _delayTransitionCompletionForRequester(kDismissToSwitcherRequester);
    if (_animation && !_animation->transitionWasCancelled() && _animation->transitionSupportsCancelling()) {
        _animation->cancelTransition();
        // Tells performAdditionalTransition that a dismissal was cut short and the frozen home
        // screen is to be handed to the switcher.
        _didCancelAppDismissForDismissToSwitcher = true;
    }
    _completeCurrentTransition();
}

void KSAppToAppWorkspaceTransaction::cancelAdditionalTransition(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Releases the hold from the preparation, as the switcher's transition will not come.
    _stopDelayingTransitionCompletionForRequester(kDismissToSwitcherRequester);
    KSToAppsWorkspaceTransaction::cancelAdditionalTransition(request);
}

void KSAppToAppWorkspaceTransaction::performAdditionalTransition(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KSToAppsWorkspaceTransaction::performAdditionalTransition(request);
    const auto& context = request->applicationContext();
    // Disabled first for a reversal, which the existing zoom animates itself; a request for the
    // switcher turns animation on again, as it needs a new one.
    context->setAnimationDisabled(true);
    if (const auto switcher = context->entityForLayoutRole(KSLayoutRole::Primary); isPrimarySwitcher(switcher)) {
        context->setAnimationDisabled(false);
        // The flag is used up here, so the snapshot goes only to the request whose preparation
        // cancelled the zoom.
        if (std::exchange(_didCancelAppDismissForDismissToSwitcher, false)) {
            switcher->setObjectForActivationSetting(Value(_takeHomeScreenSnapshotViewForDismissToSwitcher()),
                                                    kKSAppActivationSettingHomeScreenSnapshot);
        }
        // Released only after the switcher has its snapshot, since completion drops the frozen
        // home screen.
        _stopDelayingTransitionCompletionForRequester(kDismissToSwitcherRequester);
        return;
    }
    if (!_animation) return;
    // The same call serves both directions: a cancelled zoom is restarted towards its destination,
    // a running one is cancelled back to its start.
    if (_animation->transitionWasCancelled()) {
        _animation->restartTransition();
        return;
    }
    _animation->cancelTransition();
    // After a cancel, scene updates still under way belong to the destination being given up, so
    // they are interrupted; a restart returns above without touching them.
    for (const auto& update : layoutTransaction()->sceneUpdateTransactions()) {
        update->interruptWithReason("just stop already!");
    }
}
