/*
 * Runs a chain of child swipes under one parent transaction. _begin takes the shell-wide holds and
 * starts the first swipe; later gestures arrive through systemGestureStateChanged, and
 * _beginNextSwipeTransaction either starts a swipe or leaves _newGesturePending set for
 * _childTransactionDidComplete to act on. _trackingSwipeTransaction limits the chain to one swipe
 * at a time, and _currentTransitionContext carries the end of one into the start of the next.
 * _didComplete gives the holds back.
 */
#include "switcher/KSSwitchAppSystemGestureWorkspaceTransaction.h"

#include "animations/KSUISwitchAppSwipeAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSSystemGestureOrientationLock.h"
#include "hardware/KSTouchTemplateGestureRecognizer.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "switcher/KSSwitchAppList.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

namespace {

constexpr auto primaryBundleIdentifier = &KSUISwitchAppSwipeAnimationController::primaryBundleIdentifier;
constexpr std::int64_t kResignActiveReason = 0;

} // namespace

KSSwitchAppSystemGestureWorkspaceTransaction::KSSwitchAppSystemGestureWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSSystemGestureWorkspaceTransaction(std::move(request)),
      _resignActiveAssertion(std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason)) {
    // This is the starting point for the first swipe; _childTransactionDidComplete replaces it as
    // swipes end.
    _currentTransitionContext = transitionRequest()->applicationContext();
    KS_ASSERT(_currentTransitionContext != nullptr,
              "Trying to do a switch app transaction but I have no initial transition context");
    _addDebugLogCategory(KSLogSystemGestureSwitchApp());
}

KSSwitchAppSystemGestureWorkspaceTransaction::~KSSwitchAppSystemGestureWorkspaceTransaction() {
    // After a normal run _didComplete has already relinquished the assertion; this call matters
    // when the transaction is destroyed without completing.
    _resignActiveAssertion->relinquish();
}

void KSSwitchAppSystemGestureWorkspaceTransaction::setSwitchAppList(const std::shared_ptr<KSSwitchAppList>& list) {
    // Later changes to the caller's list object do not alter the neighbours this run looks up. A
    // null list leaves swipes with no neighbour on either side.
    _switchAppList = list ? list->copy() : nullptr;
}

void KSSwitchAppSystemGestureWorkspaceTransaction::_begin() {
    KSSystemGestureWorkspaceTransaction::_begin();
    _dismissNotificationCenterAndControlCenter();
    // The constructor only creates the assertion, so a transaction that never begins does not
    // resign the applications.
    _resignActiveAssertion->acquire();

    // The orientation is read once, before it is locked, so the lock, the override and the host
    // below all get the same value.
    const TKInterfaceOrientation orientation = KSSystemGestureInterfaceOrientation();
    KSSystemGestureLockOrientation(orientation);
    KSShellServices::current().backlight().orientationLockManager()->enableLockOverrideForReasonSuggestOrientation(
        std::string(kGestureReason), orientation);
    if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
        // The shell keeps the orientation the gesture works in, not the one the device is held in.
        host->updateNativeOrientationToOrientation(orientation,
                                                   "KSSwitchAppSystemGestureWorkspaceTransaction _begin-ing");
    }
    // The reason must be the same string that _didComplete passes to endRequiringWithReason, or
    // the two calls do not pair up.
    KSShellServices::current().wallpaper().wallpaperController()->beginRequiringWithReason(std::string(kGestureReason));

    // The first swipe does not wait for a Began state: the flag is set by hand, because
    // _beginNextSwipeTransaction returns at once while it is clear.
    _newGesturePending = true;
    _beginNextSwipeTransaction();
}

void KSSwitchAppSystemGestureWorkspaceTransaction::systemGestureStateChanged(TKGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        // The flag stays set after the swipe has started and is cleared when the gesture ends, so
        // it means that a gesture is in progress, not merely that one is queued.
        _newGesturePending = true;
        _beginNextSwipeTransaction();
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        // This also drops a gesture that is still waiting: if the fingers lift before the running
        // swipe completes, no further swipe is started for it.
        _newGesturePending = false;
        break;
    default:
        // The swipe follows the fingers itself.
        break;
    }
}

std::shared_ptr<KSWorkspaceApplicationTransitionContext>
KSSwitchAppSystemGestureWorkspaceTransaction::_transitionContextForBundleIdentifier(
    const std::optional<std::string>& bundleIdentifier,
    const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) const {
    // A missing identifier and an identifier with no known application both end in a null context,
    // which the swipe receives as the absence of a neighbour on that side.
    const auto application =
        bundleIdentifier
            ? KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                  *bundleIdentifier)
            : nullptr;
    if (!application) {
        return nullptr;
    }
    auto context = KSWorkspaceApplicationTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    context->setPreferredInterfaceOrientation(KSSystemGestureInterfaceOrientation());
    context->setEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(application), KSLayoutRole::Primary);
    context->setRequest(request);
    context->finalize();
    for (const auto& entity : context->applications()) {
        entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingPreferSceneSnapshots);
    }
    return context;
}

void KSSwitchAppSystemGestureWorkspaceTransaction::_beginNextSwipeTransaction() {
    if (!_newGesturePending) {
        return;
    }
    // Returning here leaves _newGesturePending set, so _childTransactionDidComplete calls this
    // method again once the running swipe is done.
    if (_trackingSwipeTransaction) {
        _addAuditHistoryItem("Waiting for current swipe to finish before starting the next...");
        _interruptGestureIfAppropriate();
        return;
    }
    _addAuditHistoryItem("Creating new swipe transaction.");
    // The milestone spans the whole set-up and is removed after the child has been added, so the
    // transaction is never without both of them in between.
    addMilestone(std::string(kStartingNewGestureMilestone));

    const auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    request->setEventLabel(std::string(kSwipeEventLabel));
    // Each swipe has its own request starting at the current context, while the constructor's
    // second argument stays the context the whole gesture began with. After a swipe from A to B,
    // the next one gets a request for B and still A as the second argument.
    request->setApplicationContext(_currentTransitionContext);
    auto swipe =
        std::make_shared<KSSwitchAppSwipeTransaction>(request, transitionRequest()->applicationContext());
    swipe->setDelegate(std::static_pointer_cast<KSSwitchAppSwipeTransactionDelegate>(
        sharedFromThis<KSSwitchAppSystemGestureWorkspaceTransaction>()));
    swipe->setAutoPiPTransactionProvider(_autoPiPTransactionProvider);

    const auto& context = request->applicationContext();
    const auto entity = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto front = std::dynamic_pointer_cast<KSWorkspaceApplication>(entity);
    // The neighbours are looked up by the front application's bundle identifier, so a primary
    // element of another kind, or none, cannot be handled and front is dereferenced right after
    // this.
    KS_ASSERT(front && front->application(), "the primary element is not an application");
    const std::string& bundleIdentifier = front->application()->bundleIdentifier();
    // With B in front in a list of A, B, C, next is C and previous is A.
    const auto next = _switchAppList ? _switchAppList->applicationBundleIDAfterBundleID(bundleIdentifier) : std::nullopt;
    const auto previous =
        _switchAppList ? _switchAppList->applicationBundleIDBeforeBundleID(bundleIdentifier) : std::nullopt;
    swipe->setPreviousTransitionContext(_transitionContextForBundleIdentifier(previous, request));
    swipe->setNextTransitionContext(_transitionContextForBundleIdentifier(next, request));

    // Recorded before tracking starts, so that a callback made from inside startTrackingGesture
    // already passes the identity check in swipeTransactionFinishedAnimating.
    _trackingSwipeTransaction = swipe;
    swipe->startTrackingGesture(std::dynamic_pointer_cast<KSTouchTemplateGestureRecognizer>(gestureRecognizer()));
    addChildTransaction(swipe);
    removeMilestone(std::string(kStartingNewGestureMilestone));
}

void KSSwitchAppSystemGestureWorkspaceTransaction::_interruptGestureIfAppropriate() {
    // This is tried twice for a waiting gesture: when it begins, and again when the running
    // swipe's animation finishes, since the swipe may not be interruptible at the first attempt.
    if (!_newGesturePending || !_trackingSwipeTransaction || !_trackingSwipeTransaction->isInterruptible()) {
        return;
    }
    _addAuditHistoryItem("Interrupting current swipe transaction...");
    _trackingSwipeTransaction->interruptWithReason(std::string(kInterruptionReason));
}

void KSSwitchAppSystemGestureWorkspaceTransaction::swipeTransactionFinishedAnimating(
    const std::shared_ptr<KSSwitchAppSwipeTransaction>& transaction) {
    KS_PARAMETER_ASSERT(_trackingSwipeTransaction == transaction);
    _addAuditHistoryItem(LogFormat::format("Swipe %p finished animating to %@.",
                                           {static_cast<const void*>(transaction.get()),
                                            primaryBundleIdentifier(transaction->endingTransitionContext())}));
    _interruptGestureIfAppropriate();
}

void KSSwitchAppSystemGestureWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    // Without the null test, a null child would match an empty _trackingSwipeTransaction and the
    // swipe would be dereferenced below.
    if (child && child == _trackingSwipeTransaction) {
        const auto swipe = _trackingSwipeTransaction;
        // A swipe without an ending context leaves the starting point as it was. This has to
        // happen before the next swipe is created, which reads _currentTransitionContext.
        if (const auto& ending = swipe->endingTransitionContext()) {
            _currentTransitionContext = ending;
        }
        _addAuditHistoryItem(LogFormat::format("Swipe %p completed to %@ (wasInterrupted = %@).",
                                               {static_cast<const void*>(swipe.get()),
                                                primaryBundleIdentifier(swipe->endingTransitionContext()),
                                                swipe->isInterrupted() ? "YES" : "NO"}));
        swipe->setDelegate({});
        // Must be cleared before _beginNextSwipeTransaction, which would otherwise see a running
        // swipe and go back to waiting.
        _trackingSwipeTransaction = nullptr;
        if (_newGesturePending) {
            // The next swipe is added before the base class handles this completion, so the base
            // finds the new child already in place.
            _beginNextSwipeTransaction();
        }
    }
    KSSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
}

bool KSSwitchAppSystemGestureWorkspaceTransaction::shouldWatchdog(std::string* reason) const {
    // Fingers may rest on the screen for any length of time, so that wait is not counted as a
    // hang. The reason pointer may be null.
    if (_trackingSwipeTransaction && _trackingSwipeTransaction->isTrackingGesture()) {
        if (reason) {
            *reason = "Still tracking gesture";
        }
        return false;
    }
    return KSSystemGestureWorkspaceTransaction::shouldWatchdog(reason);
}

void KSSwitchAppSystemGestureWorkspaceTransaction::_didComplete() {
    KSSystemGestureUnlockOrientation();
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, std::string(kGestureReason));
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    wallpaper->endRequiringWithReason(std::string(kGestureReason));
    // This class sets no such style itself; the priority and variant are the swipe animation
    // controller's.
    wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(KSUISwitchAppSwipeAnimationController::kWallpaperPriority,
                                                                             KSUISwitchAppSwipeAnimationController::kHomeScreenVariant,
                                                                             nullptr);
    _resignActiveAssertion->relinquish();
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController()) {
        whitePoint->updateWhitePointAdaptationStrength();
    }
    KSSystemGestureWorkspaceTransaction::_didComplete();
}
