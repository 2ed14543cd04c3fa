/*
 * Runs the layout change of one display for a workspace transition request, in one or more passes.
 * A pass sorts the applications into arriving and leaving, starts a scene update for each arriving
 * one, and commits the layout change together with those updates or, when it does not synchronize,
 * right away. It ends once the delegate has finished its part and, where the pass waits for them,
 * the scene updates are done; the leaving scenes then go to the background. A continuation starts
 * the next pass with a follow-up context, or with an orientation that a client insisted on, or
 * else lets the transaction finish. The context, the options, the update group and the scene lists
 * belong to the current pass, so a pass must have ended before the next one sets them.
 */
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationHosting.h"
#include "applications/KSPlatformController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "scenes/KSKeyboardSuppressionManager.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSLockStateProvider.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneBackgroundedStatusAssertion.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSPIPInsetsSource.h"
#include "workspace/KSWorkspaceActivationResult.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransactionGroup.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

const std::shared_ptr<KSWorkspaceApplicationTransitionContext>&
foregroundContextOf(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Each check raises, so the constructor, which calls this while it initializes its members,
    // does not get as far as its body with a request that has no application context or a
    // background one.
    KS_PARAMETER_ASSERT(request);
    const auto& context = request->applicationContext();
    if (!context) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: context != nil");
    }
    if (context->isBackground()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: ![context isBackground]");
    }
    return context;
}

// Changes an application scene's settings with a transition context of its
// own, so that what the scene manager adds to the change (the snapshot
// requests of a scene going to the background or under lock) travels with it.
void updateApplicationSceneSettings(WKScene& scene, const std::function<void(WKSMutableSceneSettings&)>& block) {
    scene.updateSettingsWithTransitionBlock([&](WKSMutableSceneSettings& settings) {
        block(settings);
        return std::make_shared<WKSSceneTransitionContext>();
    });
}

std::shared_ptr<WKScene> sceneWithIdentifier(const std::string& identifier) {
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(identifier);
}

KSKeyboardSuppressionManager& keyboardSuppression() {
    return *KSShellServices::current().scenes().keyboardSuppressionManager();
}

// How long the picture-in-picture window takes to move clear of new overlay
// insets: the transition's own length, none when it does not animate.
double overlayInsetsDuration(const KSWorkspaceTransitionContext& context) {
    // Disabled animation wins over any settings: a context with settings of 0.4 s gives 0 when
    // animation is disabled and 0.4 otherwise, and a context without settings gives 0.5.
    if (context.animationDisabled()) {
        return 0;
    }
    return context.animationSettings() ? context.animationSettings()->duration() : 0.5;
}

// The picture-in-picture window keeps clear of what the primary and the side
// application lay over their windows. Each pass hands it the insets of the
// applications it lays out, and none for a role that no application takes,
// so that what an application that left had asked for does not stay.
void applyOverlayInsetsOfApplications(const KSSceneLayoutWorkspaceTransaction::ApplicationMap& activating,
                                      const KSWorkspaceTransitionContext& context) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto& provider = workspace ? workspace->providers().multitasking : nullptr;
    if (!provider) {
        return;
    }
    // Both start at zero, so an application whose scene is missing, not valid or without client
    // settings counts like a role that nobody takes. Should two applications have the same role,
    // the later one in the map decides.
    EdgeInsets primary{};
    EdgeInsets side{};
    for (const auto& [sceneIdentifier, application] : activating) {
        const auto scene = sceneWithIdentifier(sceneIdentifier);
        if (!scene || !scene->isValid() || !scene->clientSettings()) {
            continue;
        }
        if (application->layoutRole() == KSLayoutRole::Primary) {
            primary = scene->clientSettings()->primaryWindowOverlayInsets();
        } else if (application->layoutRole() == KSLayoutRole::Side) {
            side = scene->clientSettings()->primaryWindowOverlayInsets();
        }
    }
    const double duration = overlayInsetsDuration(context);
    // Both sources are sent on every call, also when the insets are zero: that is what takes back
    // the insets of an earlier pass.
    provider->applyPictureInPictureInsets(primary, KSPIPInsetsSource::PrimaryApplication, duration);
    provider->applyPictureInPictureInsets(side, KSPIPInsetsSource::SideApplication, duration);
}

} // namespace

// The request goes to the base class as a copy and is not moved, because the context is read from
// it afterwards and the body still asks for its unique identifier.
KSSceneLayoutWorkspaceTransaction::KSSceneLayoutWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(request), _transitionContext(foregroundContextOf(request)) {
    // A transaction without a display counts as one for the main display, the same rule as in
    // _isMainDisplay().
    const auto displayType = display() ? display()->type() : WKSDisplayType::Main;
    _layoutTransition = std::make_shared<WKDisplayLayoutTransition>(
        displayType, fmt::format("KSSceneLayoutWorkspaceTransaction:{}", request->uniqueID().UUIDString()));
    // This option holds for the first pass. A follow-up pass replaces the whole option set in
    // _startPassWithContext(), so it has to bring its own.
    if (!_transitionContext->waitsForSceneUpdates()) {
        _options |= kOptionDoesNotWaitForSceneUpdates;
    }
    // Fills the application maps already now, so that they can be read before the transaction
    // begins. _performTransition() captures again, since the foreground scenes may have changed by
    // then.
    _captureAppsForTransition();
}

KSSceneLayoutWorkspaceTransaction::~KSSceneLayoutWorkspaceTransaction() {
    // A pass that ends hands its assertion back in _completeTransition(). One is left here when
    // the transaction goes away in the middle of a pass, and the scenes would otherwise stay held.
    if (_scenesBackgroundedStatusAssertion) {
        _scenesBackgroundedStatusAssertion->invalidate();
    }
}

bool KSSceneLayoutWorkspaceTransaction::_isMainDisplay() const {
    return !display() || display()->isMainDisplay();
}

// --- Life cycle

void KSSceneLayoutWorkspaceTransaction::_willBegin() {
    KSWorkspaceTransaction::_willBegin();
    // The display's layout transition spans the whole transaction: it begins here, before the
    // first pass, and ends in _didComplete(), so several passes in a row lie within a single
    // transition.
    _layoutTransition->beginTransition();
}

void KSSceneLayoutWorkspaceTransaction::_begin() {
    KSWorkspaceTransaction::_begin();
    _performTransition();
}

void KSSceneLayoutWorkspaceTransaction::_willInterruptWithReason(const std::string& reason) {
    KSWorkspaceTransaction::_willInterruptWithReason(reason);
    // The pass under way reads this flag when it ends, so an interrupted transition reports
    // failure even when all its scene updates went well. A failure of the transaction sets it in
    // the same way.
    _transitionFailed = true;
}

void KSSceneLayoutWorkspaceTransaction::_willFailWithReason(const std::string& reason) {
    KSWorkspaceTransaction::_willFailWithReason(reason);
    _transitionFailed = true;
}

void KSSceneLayoutWorkspaceTransaction::_didComplete() {
    // The last pass's context hears the outcome even when the continuation
    // has already let go of it; a result sent before stays the only one.
    _sendActivationResultWithSuccess(!isFailed() && !isInterrupted() && !_transitionFailed);
    // Ends a pass that is still under way, and does nothing when the last one has ended. It has to
    // come before the delegate is let go, which is still asked about the lock state, and before
    // the check below, since it is what gives back the assertion.
    _completeTransition();
    _delegate.reset();
    _layoutTransition->endTransition();
    if (_scenesBackgroundedStatusAssertion) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: _scenesBackgroundedStatusAssertion == nil");
    }
    KSWorkspaceTransaction::_didComplete();
}

void KSSceneLayoutWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    // The end of the update group is one of the two events a pass may be waiting for; the other is
    // the delegate's completion. Both lead to the same evaluation, so their order does not matter.
    if (child && child == _sceneUpdateTransactionGroup) {
        _evaluateTransitionCompletion();
    }
    KSWorkspaceTransaction::_childTransactionDidComplete(child);
}

// --- A pass

void KSSceneLayoutWorkspaceTransaction::_performTransition() {
    // A pass may start only when the one before has handed everything back: no transition flag, no
    // assertion, no update group, and a context in place. Starting one too early would overwrite
    // state the earlier pass still needs for its end, so it raises.
    if (isComplete()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: ![self isComplete]");
    }
    if (_isTransitioning) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: !_isTransitioning");
    }
    if (!_transitionContext) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: _transitionContext != nil");
    }
    if (_scenesBackgroundedStatusAssertion) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: _scenesBackgroundedStatusAssertion == nil");
    }
    if (_sceneUpdateTransactionGroup) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: _sceneUpdateTransactionGroup == nil");
    }
    if (isAuditHistoryEnabled()) {
        const auto layoutState = _transitionContext->layoutState();
        _addAuditHistoryItem("------ PERFORM TRANSITION: " +
                             (layoutState ? layoutState->succinctDescription() : std::string("(null)")));
    }
    _isTransitioning = true;
    _transitionFailed = false;
    _waitForSceneUpdates = false;
    // Kept apart from _transitionContext, which the continuation sets to null when there is no
    // follow-up. The result can then still be sent from _didComplete().
    _resultContext = _transitionContext;
    // This milestone keeps the transaction open through the pass and past its end, until
    // _continueWithFollowUp() finds that there is nothing more to do and satisfies it.
    addMilestone(std::string(kTransitioningMilestone));
    // The updates of the earlier pass are dropped here and not when that pass ends, because the
    // orientation check in its continuation still goes through them.
    _updateTransactions.clear();
    _captureAppsForTransition();

    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    _performSceneUpdates = !(_options & kOptionNoSceneUpdates);
    if (_performSceneUpdates) {
        for (const auto& [sceneIdentifier, application] : _activatingAppsBySceneID) {
            auto update = std::make_shared<KSApplicationSceneUpdateTransaction>(application, transitionRequest());
            // Observing the update before it runs lets this transaction pass the launch and scene
            // events on to its own observers.
            update->addObserver(std::static_pointer_cast<WKApplicationUpdateScenesTransactionObserver>(self));
            _updateTransactions.push_back(std::move(update));
        }
    }
    if (!_updateTransactions.empty()) {
        _sceneUpdateTransactionGroup = std::make_shared<WKSynchronizedTransactionGroup>();
        for (const auto& update : _updateTransactions) {
            _sceneUpdateTransactionGroup->addSynchronizedTransaction(update);
        }
    }
    if (const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists()) {
        if (const auto sceneManager = coordinator->sceneManagerForDisplay(display())) {
            // Taken before any update starts and held until _completeTransition() has changed the
            // settings of the leaving scenes. It covers the list captured above, so the capture
            // must come first.
            _scenesBackgroundedStatusAssertion = sceneManager->assertBackgroundedStatusForScenes(_scenesToBackground);
        }
    }
    // Synchronizing needs a group to follow. With no arriving application, or with scene updates
    // turned off, there is no group, and the pass commits at the end of this method instead of
    // waiting for a call that would not come.
    _synchronizeLayoutTransitionWithSceneUpdates =
        !(_options & kOptionNotSynchronized) && _sceneUpdateTransactionGroup != nullptr;
    _addAuditHistoryItem(_synchronizeLayoutTransitionWithSceneUpdates
                             ? "Layout transition will synchronize with scene updates."
                             : "Layout transition will NOT synchronize with scene updates.");
    if (_sceneUpdateTransactionGroup) {
        // The delegate is set before the group becomes a child, so a group that is ready as soon
        // as it starts already finds whom to tell.
        _sceneUpdateTransactionGroup->setSynchronizationDelegate(std::static_pointer_cast<WKSynchronizedTransactionDelegate>(
            std::static_pointer_cast<WKSynchronizedTransactionGroupDelegate>(self)));
        addChildTransaction(_sceneUpdateTransactionGroup);
    }
    if (!_synchronizeLayoutTransitionWithSceneUpdates) {
        _prepareSynchronizedSceneUpdates();
    }
}

void KSSceneLayoutWorkspaceTransaction::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    // An unsynchronized pass has gone ahead by itself, and a call from any group but the current
    // one belongs to another pass. Both are ignored, or the commit would be prepared twice.
    if (!_synchronizeLayoutTransitionWithSceneUpdates || !transaction || transaction != _sceneUpdateTransactionGroup) {
        return;
    }
    _addAuditHistoryItem("Scene updates ready to commit.");
    _prepareSynchronizedSceneUpdates();
}

void KSSceneLayoutWorkspaceTransaction::_prepareSynchronizedSceneUpdates() {
    const auto synchronizationDelegate = this->synchronizationDelegate();
    if (synchronizationDelegate && _synchronizeLayoutTransitionWithSceneUpdates) {
        // Added before the delegate is told, since it may answer with performSynchronizedCommit()
        // at once. The milestone keeps this transaction from completing while it waits, and
        // _performSynchronizedCommit() satisfies it.
        addMilestone(WKTMilestoneSynchronizedCommit);
        if (isAuditHistoryEnabled()) {
            const auto* described = dynamic_cast<const Object*>(synchronizationDelegate.get());
            _addAuditHistoryItem("Deferring commit to synchronization delegate: " +
                                 (described ? described->description() : std::string("(unknown)")));
        }
        synchronizationDelegate->synchronizedTransactionReadyToCommit(sharedFromThis<KSSceneLayoutWorkspaceTransaction>());
        return;
    }
    _performSynchronizedCommit();
}

bool KSSceneLayoutWorkspaceTransaction::isReadyForSynchronizedCommit() const {
    // Without an update group there is nothing to wait for, so the transaction counts as ready.
    return !_sceneUpdateTransactionGroup || _sceneUpdateTransactionGroup->isReadyForSynchronizedCommit();
}

void KSSceneLayoutWorkspaceTransaction::performSynchronizedCommit() {
    _addAuditHistoryItem("Delegate says perform commit now.");
    _performSynchronizedCommit();
}

void KSSceneLayoutWorkspaceTransaction::_performSynchronizedCommit() {
    // In a synchronized pass the group's commit calls back: the will-commit call begins the layout
    // transition and the did-commit call does the scene work. In an unsynchronized pass those
    // callbacks return early, so the same two steps follow here, in the same order. Running them
    // in both places would begin the layout transition twice.
    if (_sceneUpdateTransactionGroup) {
        _sceneUpdateTransactionGroup->performSynchronizedCommit();
    }
    if (!_synchronizeLayoutTransitionWithSceneUpdates) {
        _beginLayoutTransitionNow();
        _synchronizeSceneUpdatesNow();
    }
    satisfyMilestone(WKTMilestoneSynchronizedCommit);
}

void KSSceneLayoutWorkspaceTransaction::synchronizedTransactionWillCommitSynchronizedTransactions(
    const std::shared_ptr<SWTransaction>& transaction, const std::vector<std::shared_ptr<SWTransaction>>&) {
    if (!_synchronizeLayoutTransitionWithSceneUpdates || transaction != _sceneUpdateTransactionGroup) {
        return;
    }
    // The layout transition begins before the scene updates are committed and before the outer
    // delegate hears of the commit, so both find the layout already changing.
    _beginLayoutTransitionNow();
    if (const auto synchronizationDelegate = this->synchronizationDelegate()) {
        const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
        synchronizationDelegate->synchronizedTransactionWillCommitSynchronizedTransactions(self, {self});
    }
}

void KSSceneLayoutWorkspaceTransaction::synchronizedTransactionDidCommitSynchronizedTransactions(
    const std::shared_ptr<SWTransaction>& transaction, const std::vector<std::shared_ptr<SWTransaction>>&) {
    if (!_synchronizeLayoutTransitionWithSceneUpdates || transaction != _sceneUpdateTransactionGroup) {
        return;
    }
    _addAuditHistoryItem("Synchronizing with scene updates NOW.");
    _synchronizeSceneUpdatesNow();
}

bool KSSceneLayoutWorkspaceTransaction::synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
    const std::shared_ptr<WKSynchronizedTransactionGroup>&, const std::shared_ptr<SWTransaction>& transaction) {
    // Returning false lets the group go on, so one bad update does not stop the others. With two
    // arriving applications of which one fails, the other is still shown, but the pass reports
    // failure because of the flag.
    _transitionFailed = true;
    if (isAuditHistoryEnabled()) {
        _addAuditHistoryItem("Update transaction failed: " + (transaction ? transaction->description() : std::string()));
    }
    return false;
}

void KSSceneLayoutWorkspaceTransaction::_beginLayoutTransitionNow() {
    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    // The delegate hears of the transition before the layout controller starts it, which is its
    // last chance to act on the layout as it was.
    if (const auto delegate = _delegate.lock()) {
        delegate->transactionWillBeginLayoutTransition(self);
    }
    _addAuditHistoryItem("Starting layout transition.");
    if (const auto& controller = layoutController()) {
        controller->beginLayoutStateTransitionWithContext(_transitionContext);
    }
    WKDisplayLayoutTransition::flushLayoutForDisplayType(_layoutTransition->displayType());
    // The activation result waits for the outcome of the scene updates: a
    // success sent here could not be taken back by a later failure.
}

void KSSceneLayoutWorkspaceTransaction::_synchronizeSceneUpdatesNow() {
    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    // The preparation, the delegate's transition and the word to the outer delegate share one
    // block of synchronized scene changes. The evaluation stays outside it, after the block.
    WKSceneManager::synchronizeChanges([&] {
        _prepareScenesForTransition();
        if (const auto delegate = _delegate.lock()) {
            // Added before the delegate is called, because it may call the completion right away,
            // and the completion takes effect only while this milestone is waiting.
            addMilestone(std::string(kWaitingForDelegateMilestone));
            std::weak_ptr<KSSceneLayoutWorkspaceTransaction> weakSelf = self;
            // The context serves as the mark of the pass: each pass sets a new one, so a
            // completion that comes late sees a different pointer. The transaction is held weakly,
            // so a delegate that keeps the completion does not keep the transaction alive.
            const auto context = _transitionContext;
            delegate->transactionPerformTransitionWithCompletion(self, [weakSelf, context] {
                const auto transaction = weakSelf.lock();
                // A completion of an earlier pass, or a second call, changes nothing.
                if (!transaction || transaction->_transitionContext != context ||
                    !transaction->isWaitingForMilestone(std::string(kWaitingForDelegateMilestone))) {
                    return;
                }
                transaction->satisfyMilestone(std::string(kWaitingForDelegateMilestone));
                // Decided only now: until the delegate is done, the milestone alone holds the pass
                // open. From here on the scene updates hold it too, unless the options say that
                // the pass does not wait for them, and each update is told the same.
                transaction->_waitForSceneUpdates = !(transaction->_options & kOptionDoesNotWaitForSceneUpdates);
                for (const auto& update : transaction->_updateTransactions) {
                    update->setWaitsForSceneCommits(transaction->_waitForSceneUpdates);
                }
                transaction->_evaluateTransitionCompletion();
            });
        } else {
            // Without a delegate there is no completion to come, so the end of the scene updates
            // alone decides when the pass ends.
            _waitForSceneUpdates = true;
        }
        if (const auto synchronizationDelegate = this->synchronizationDelegate()) {
            static const std::vector<std::shared_ptr<SWTransaction>> kNone;
            synchronizationDelegate->synchronizedTransactionDidCommitSynchronizedTransactions(
                self, _sceneUpdateTransactionGroup ? _sceneUpdateTransactionGroup->synchronizedTransactions() : kNone);
        }
    });
    _evaluateTransitionCompletion();
}

void KSSceneLayoutWorkspaceTransaction::_evaluateTransitionCompletion() {
    // Two conditions hold a pass open: scene updates it waits for, and the delegate's completion.
    // If the updates finish first, this is called, finds the milestone still waiting and does
    // nothing; the completion then calls it again and the pass ends.
    if (_waitForSceneUpdates && _sceneUpdateTransactionGroup && !_sceneUpdateTransactionGroup->isComplete()) {
        return;
    }
    if (!isWaitingForMilestone(std::string(kWaitingForDelegateMilestone))) {
        _completeTransition();
    }
}

void KSSceneLayoutWorkspaceTransaction::_completeTransition() {
    // Several paths lead here: the end of the updates, the delegate's completion, the commit and
    // the end of the transaction. The first one to arrive ends the pass and the others find the
    // flag down.
    if (!_isTransitioning) {
        return;
    }
    _addAuditHistoryItem(fmt::format("------ TRANSITION COMPLETE with success: {}", yesNo(!_transitionFailed)));
    // The leaving scenes get their background settings while the assertion still holds, and the
    // list is cleared only after that, since this step reads it.
    _updateScenesForTransitionCompletion();
    _scenesToBackground.clear();
    if (const auto assertion = std::exchange(_scenesBackgroundedStatusAssertion, nullptr)) {
        assertion->invalidate();
    }
    // The outcome of the pass is known once its scene updates are done; a
    // pass that does not wait for them reports when the transaction ends.
    const bool sceneUpdatesDone = !_sceneUpdateTransactionGroup || _sceneUpdateTransactionGroup->isComplete();
    // Without its delegate, a group that is still running cannot call into a later pass. Whether
    // it was complete has to be read first, because the member is empty after this.
    if (const auto group = std::exchange(_sceneUpdateTransactionGroup, nullptr)) {
        group->setSynchronizationDelegate({});
    }
    // Cleared before the continuation is made: a follow-up pass may start from inside it, and
    // _performTransition() raises while this flag is set.
    _isTransitioning = false;
    if (const auto& controller = layoutController()) {
        controller->endLayoutStateTransitionForContext(_transitionContext);
    }
    if (_performSceneUpdates) {
        if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
            host->noteSceneLayoutDidUpdateOnDisplay(display());
        }
    }
    if (sceneUpdatesDone) {
        _sendActivationResultWithSuccess(!_transitionFailed);
    }
    // When the transaction itself has completed, no further pass can follow, so no continuation is
    // offered. This is the case when a pass is cut short by the end of the transaction.
    if (isComplete()) {
        return;
    }

    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    // The flag is shared because a std::function can be copied: every copy sees that one of them
    // has been called, and a second call raises. Until the first call the transitioning milestone
    // stays unsatisfied, so a delegate that gets a continuation has to call it, with null when
    // nothing follows.
    auto called = std::make_shared<bool>(false);
    std::weak_ptr<KSSceneLayoutWorkspaceTransaction> weakSelf = self;
    KSSceneLayoutWorkspaceTransactionDelegate::Continuation continuation =
        [weakSelf, called](std::shared_ptr<KSWorkspaceApplicationTransitionContext> followUp, std::uint64_t options) {
            if (*called) {
                RaiseInternalInconsistency("can't call this more than once");
            }
            *called = true;
            if (const auto transaction = weakSelf.lock()) {
                transaction->_continueWithFollowUp(std::move(followUp), options);
            }
        };
    const auto delegate = _delegate.lock();
    if (!delegate) {
        continuation(nullptr, 0);
    } else if (_options & kOptionEndsWithoutContinuation) {
        // The delegate hears of the end but gets no continuation, so it cannot ask for another
        // pass. The transaction goes on by itself.
        delegate->transactionDidEndLayoutTransitionWithContinuation(self, nullptr);
        continuation(nullptr, 0);
    } else {
        delegate->transactionDidEndLayoutTransitionWithContinuation(self, std::move(continuation));
    }
}

void KSSceneLayoutWorkspaceTransaction::_continueWithFollowUp(
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> followUp, std::uint64_t options) {
    _addAuditHistoryItem(
        fmt::format("Transition continuation called with follow-up transition: {}.", yesNo(followUp != nullptr)));
    // Null when nothing follows. That also makes a delegate completion of the ended pass differ
    // from the current context, so it is ignored.
    _transitionContext = followUp;
    if (followUp) {
        if (isComplete()) {
            _addAuditHistoryItem("Ignoring continuation because we have already completed.");
            return;
        }
        _startPassWithContext(std::move(followUp), options);
        return;
    }
    // Either option rules the orientation pass out. The clients' answers count only after a pass
    // that made scene updates and waited for them. The orientation pass itself runs with the
    // option not to wait, so it cannot lead to another one and the passes come to an end.
    const bool canUpdateScenes = !(_options & (kOptionNoSceneUpdates | kOptionDoesNotWaitForSceneUpdates));
    const auto overrideOrientation =
        canUpdateScenes ? _overrideInterfaceOrientationForOrientationMismatch() : std::nullopt;
    const bool wantsOverride = overrideOrientation.has_value();
    if (isComplete() || !wantsOverride) {
        _addAuditHistoryItem(fmt::format("Not performing additional scene layout update for override orientation. "
                                         "(canUpdateScenes = {}, wantsOverride = {}, isComplete = {}",
                                         int(canUpdateScenes), int(wantsOverride), int(isComplete())));
        // Nothing more to do: this releases the milestone that _performTransition() added and lets
        // the transaction complete.
        satisfyMilestone(std::string(kTransitioningMilestone));
        return;
    }
    auto context = std::make_shared<KSWorkspaceApplicationTransitionContext>();
    context->setFencesAnimations(true);
    context->setInterfaceOrientation(*overrideOrientation);
    // The outer delegate took part in the commit of the main pass. This extra pass commits on its
    // own, and _synchronizeSceneUpdatesNow() would otherwise report a second commit to that
    // delegate.
    setSynchronizationDelegate({});
    _addAuditHistoryItem("Performing additional scene layout update for override orientation.");
    _startPassWithContext(std::move(context),
                          kOptionNotSynchronized | kOptionDoesNotWaitForSceneUpdates | kOptionEndsWithoutContinuation);
}

void KSSceneLayoutWorkspaceTransaction::_startPassWithContext(
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> context, std::uint64_t options) {
    _transitionContext = std::move(context);
    _options = options;
    // The request has to carry the new context before the pass starts, because the scene updates
    // are built from the request. The layout delegate is set before finalize(), so that the
    // context has it while it is being finalized.
    transitionRequest()->setApplicationContext(_transitionContext);
    if (const auto& controller = layoutController()) {
        _transitionContext->setLayoutDelegate(controller);
    }
    _transitionContext->finalize();
    _performTransition();
}

// --- Applications and scenes

void KSSceneLayoutWorkspaceTransaction::_captureAppsForTransition() {
    // Sorts the scenes of the display into arriving and leaving. With A and B on screen and a
    // context that asks for B and C, B and C are activating while A is deactivating and goes into
    // the background list. An application that stays, like B, counts as activating and gets a
    // scene update too.
    _appsBySceneID.clear();
    _activatingAppsBySceneID.clear();
    _deactivatingAppsBySceneID.clear();
    _scenesToBackground.clear();
    for (const auto& application : _transitionContext->applications()) {
        // A breadcrumb application takes no place in the layout, so it gets no scene update and
        // does not protect its scene from being sent to the background below.
        if (!application || application->layoutRole() == KSLayoutRole::Breadcrumb) {
            continue;
        }
        const auto sceneIdentifier = _transitionContext->sceneIdentifierForApplication(*application);
        if (sceneIdentifier.empty()) {
            continue;
        }
        _appsBySceneID[sceneIdentifier] = application;
        _activatingAppsBySceneID[sceneIdentifier] = application;
    }

    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->sceneManagerForDisplay(display()) : nullptr;
    // Without a scene manager the foreground scenes are not known: the arriving applications stay
    // captured, but nothing is deactivated or sent to the background.
    if (!sceneManager) {
        return;
    }
    // Scenes hosted by an alert stay where they are.
    std::set<std::string, std::less<>> alertSceneIdentifiers;
    if (const auto& alerts = fullScreenAlertManager()) {
        for (const auto& alert : alerts->allFullScreenAlerts()) {
            const auto* hosting = dynamic_cast<const KSApplicationHosting*>(alert.get());
            if (!hosting || !hosting->isHostingAnApp()) {
                continue;
            }
            if (const auto hosted = hosting->hostedApp()) {
                alertSceneIdentifiers.insert(
                    _transitionContext->sceneIdentifierForApplication(*KSWorkspaceApplication::entityForApplication(hosted)));
            }
        }
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    for (const auto& scene : *sceneManager->externalForegroundApplicationScenes()) {
        const auto& identifier = scene->identifier();
        if (alertSceneIdentifiers.contains(identifier) || _activatingAppsBySceneID.contains(identifier)) {
            continue;
        }
        const auto& process = scene->clientProcess();
        const std::string bundleIdentifier = process ? process->bundleIdentifier() : std::string();
        // The entity from the previous applications comes first, as it belongs to the layout that
        // is being left. Only when there is none is a new one made from the registry by bundle
        // identifier.
        auto entity = _transitionContext->previousApplicationForBundleID(bundleIdentifier);
        if (!entity && registry && !bundleIdentifier.empty()) {
            if (auto record = registry->applicationWithBundleIdentifier(bundleIdentifier)) {
                entity = KSWorkspaceApplication::entityForApplication(std::move(record));
            }
        }
        if (entity) {
            _appsBySceneID[identifier] = entity;
            _deactivatingAppsBySceneID[identifier] = std::move(entity);
        }
        // Done for scenes without an entity too: a scene whose application cannot be found still
        // has to leave the foreground. The background list can therefore be longer than the map of
        // deactivating applications.
        _scenesToBackground.push_back(scene);
    }
}

void KSSceneLayoutWorkspaceTransaction::_prepareScenesForTransition() {
    _setupKeyboardSuppression();
    if (!_performSceneUpdates || !_isMainDisplay()) {
        return;
    }
    // Insets and usage concern the main display, and only a pass that updates scenes. The keyboard
    // step above has its own conditions and runs before this check.
    applyOverlayInsetsOfApplications(_activatingAppsBySceneID, *_transitionContext);
    _countUsage();
}

void KSSceneLayoutWorkspaceTransaction::_setupKeyboardSuppression() {
    if (!_isMainDisplay()) {
        return;
    }
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    if (!platform || !platform->isTrellisDevice()) {
        return;
    }
    const auto activating = _activatingAppsBySceneID.size();
    const auto deactivating = _deactivatingAppsBySceneID.size();
    const auto applications = _transitionContext->applications().size();
    const auto previous = _transitionContext->previousApplications().size();
    // Suppression is for transitions that swap or add applications. Going from two applications to
    // none, from A to B, or from A to A beside B starts it. Opening one application from an empty
    // layout does not (0 leaving, 1 arriving), nor does closing the only one (1 leaving, 0
    // applications), nor a pass that keeps the same two (0 leaving, 2 before, 2 after).
    const bool keepsTheSameApplications = deactivating == 0 && previous >= 1 && applications == previous;
    if (deactivating >= 2 || (deactivating == 1 && applications >= 1) ||
        (activating >= 2 && !keepsTheSameApplications)) {
        keyboardSuppression().startSuppressingKeyboardWithReasonPredicate(std::string(kKeyboardSuppressionReason),
                                                                          nullptr);
    }
}

void KSSceneLayoutWorkspaceTransaction::_teardownKeyboardSuppression() {
    // The reason is the same one the start used, which is how the two are paired. This runs at the
    // end of each pass, also when that pass started no suppression.
    keyboardSuppression().stopSuppressingKeyboardWithReason(kKeyboardSuppressionReason);
}

void KSSceneLayoutWorkspaceTransaction::_updateScenesForTransitionCompletion() {
    // Every pass ends the suppression it may have started, also a pass that
    // makes no scene updates, so the keyboard never stays down after it.
    if (!_performSceneUpdates) {
        _teardownKeyboardSuppression();
        return;
    }
    const auto delegate = _delegate.lock();
    // Without a delegate the lock state counts. The answer affects only the scenes that stay in
    // the foreground; those going to the background get the lock state in any case.
    const bool considerLock =
        !delegate || delegate->transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
                         sharedFromThis<KSSceneLayoutWorkspaceTransaction>());
    const std::shared_ptr<KSLockStateProvider>& lockState = KSShellServices::current().scenes().lockStateProvider();
    // The lock screen covers the main display alone, so scenes on another display are marked as
    // not under lock even while the interface is locked.
    const bool underLock = _isMainDisplay() && lockState && lockState->isUILocked();
    for (const auto& scene : _scenesToBackground) {
        // A scene may have become invalid since it was captured at the start of the pass, for
        // instance because its process ended.
        if (!scene->isValid()) {
            continue;
        }
        updateApplicationSceneSettings(*scene, [&](WKSMutableSceneSettings& settings) {
            settings.setBackgrounded(true);
            settings.setUnderLock(underLock);
            settings.setIgnoreOcclusionReasons({});
        });
    }
    if (considerLock) {
        if (const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists()) {
            if (const auto sceneManager = coordinator->sceneManagerForDisplay(display())) {
                for (const auto& scene : *sceneManager->externalForegroundApplicationScenes()) {
                    // Scenes that already have the right value are skipped, so no settings update
                    // goes out that would change nothing.
                    if (scene->isValid() && scene->settings()->underLock() != underLock) {
                        updateApplicationSceneSettings(
                            *scene, [&](WKSMutableSceneSettings& settings) { settings.setUnderLock(underLock); });
                    }
                }
            }
        }
    }
    _teardownKeyboardSuppression();
}

std::optional<TKInterfaceOrientation> KSSceneLayoutWorkspaceTransaction::_overrideInterfaceOrientationForOrientationMismatch() {
    // Looks for a client that kept an orientation other than the one its settings asked for. If a
    // scene was asked for landscape and its client still reports portrait, the result is portrait,
    // and the caller runs one more pass in it. Empty when all clients followed or have not
    // answered yet.
    std::optional<TKInterfaceOrientation> overrideOrientation;
    std::shared_ptr<KSApplicationSceneUpdateTransaction> overridingUpdate;
    for (const auto& update : _updateTransactions) {
        const auto scene = sceneWithIdentifier(update->sceneIdentifier());
        const auto& settings = update->sceneSettings();
        if (!scene || !scene->isValid() || !settings || !scene->clientSettings()) {
            continue;
        }
        // One such scene rules out the override for the whole pass, even when an earlier update in
        // the list had already found one.
        if (!settings->deviceOrientationEventsEnabled()) {
            _addAuditHistoryItem("Don't need to do any orientation override, the settings don't have orientation "
                                 "events enabled");
            return std::nullopt;
        }
        const auto requested = settings->interfaceOrientation();
        const auto client = scene->clientSettings()->interfaceOrientation();
        // A client that has not said its orientation yet has not answered another one.
        if (client == TKInterfaceOrientation::Unknown || requested == client) {
            continue;
        }
        // The first differing client is taken as it is. A later one that names another orientation
        // replaces it only if its application is primary: after portrait from the side
        // application, landscape from the primary one wins, while in the reverse order landscape
        // stays.
        if (overrideOrientation && *overrideOrientation != client) {
            // Clients disagree: the primary application's answer wins.
            const bool isPrimary = update->application()->layoutRole() == KSLayoutRole::Primary;
            KSLogCommon().error("Multiple override interface orientations don't make sense (%@ vs %@); keeping %@",
                                TKInterfaceOrientationName(*overrideOrientation), TKInterfaceOrientationName(client),
                                TKInterfaceOrientationName(isPrimary ? client : *overrideOrientation));
            if (!isPrimary) {
                continue;
            }
        }
        _addAuditHistoryItem(fmt::format("Scene Layout Transaction needs to override orientation to {} for {}",
                                         TKInterfaceOrientationName(client),
                                         update->application()->bundleIdentifier().value_or("")));
        overrideOrientation = client;
    }
    return overrideOrientation;
}

void KSSceneLayoutWorkspaceTransaction::_countUsage() const {
    // Only layouts with at least two arriving applications are counted; a single application on
    // screen adds nothing here.
    if (_activatingAppsBySceneID.size() < 2) {
        return;
    }
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto mainSceneManager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    const auto sideAppState = mainSceneManager ? mainSceneManager->sideAppState() : nullptr;
    std::string tuple;
    for (const auto& [sceneIdentifier, application] : _activatingAppsBySceneID) {
        const auto identifier = application->identifier().value_or("");
        std::string roleWord;
        if (application->layoutRole() == KSLayoutRole::Side) {
            const bool halfScreen =
                sideAppState && sideAppState->presentationWidth() == KSSideAppPresentationWidth::HalfScreen;
            const bool pinned =
                sideAppState && sideAppState->presentationStyle() == KSSideAppPresentationStyle::Pinned;
            // A pinned side application at half width gives "side-large", and one that is not
            // pinned at another width gives "side-narrow-overlay". Without a side application
            // state both tests are false, which also gives "side-narrow-overlay".
            roleWord = halfScreen ? "side-large" : "side-narrow";
            if (!pinned) {
                roleWord += "-overlay";
            }
        } else {
            roleWord = KSLayoutRoleDescription(application->layoutRole());
        }
        AnalyticsAddValueForScalarKey(fmt::format("com.orvane.kestrine.show.{}.{}", roleWord, identifier), 1);
        // Joins the identifiers in the order of the map, which is keyed by scene identifier, and
        // not by role: two applications a and b become "a&&b".
        tuple += tuple.empty() ? identifier : fmt::format("&&{}", identifier);
    }
    AnalyticsAddValueForScalarKey(fmt::format("appTupleActivationCount.{}", tuple), 1);
}

void KSSceneLayoutWorkspaceTransaction::_sendActivationResultWithSuccess(bool success) {
    // Sent to the context of the latest pass; before the first pass there is none and nothing is
    // sent. The function called takes a failure flag, hence the negation.
    if (_resultContext) {
        KSWorkspaceSendActivationResultForTransaction(*_resultContext, *this, !success);
    }
}

// --- Scene-update observation

template <class Call> void KSSceneLayoutWorkspaceTransaction::_notifySceneUpdateObservers(Call&& call) {
    // Observers of this transaction may be of any kind. Those that also observe scene updates get
    // the call and the others are passed over, so the methods below can forward the events of
    // every update without knowing who listens.
    enumerateObserversWithBlock([&](SWTransactionObserver& observer) {
        if (auto* sceneObserver = dynamic_cast<WKApplicationUpdateScenesTransactionObserver*>(&observer)) {
            call(*sceneObserver);
        }
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionWillLaunchProcess(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKApplicationProcess>& process) {
    // A single launch that did not start fails the activation at once.
    if (_updateTransactions.size() <= 1 && process && !process->isRunning()) {
        _sendActivationResultWithSuccess(false);
    }
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionWillLaunchProcess(transaction, process);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionDidLaunchProcess(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKApplicationProcess>& process) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionDidLaunchProcess(transaction, process);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionDidCreateScene(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction, const std::shared_ptr<WKScene>& scene) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionDidCreateScene(transaction, scene);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionWillUpdateScene(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction, const std::shared_ptr<WKScene>& scene) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionWillUpdateScene(transaction, scene);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionWillCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionWillCommitSceneUpdate(transaction, sceneUpdate);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionDidCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionDidCommitSceneUpdate(transaction, sceneUpdate);
    });
}
