/*
 * Moves applications to and from the foreground by running a scene layout transaction as a child
 * and serving as its delegate. activateApplications() adds that child, which calls back when a
 * layout transition will begin, when it is to be performed and when it has ended. The end callback
 * may pass a further context to its continuation, so one transaction can play several layout
 * transitions: a queued request, an undo, a replay or a failure follow-up. State captured for one
 * transition is dropped at its end and taken again for the next. Synchronized slave transactions
 * wait for the layout's commit, its completion or an interruption.
 */
#include "workspace/KSToAppsWorkspaceTransaction.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainScreenApplicationSceneTransactionObserver.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceActivationResult.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSTouchInjector.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSynchronizedTransaction.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr TKApplicationSceneDeactivationReason kResignActiveReason = 5;
constexpr const char* kSideSwitcherIdentifier = "com.orvane.Kestrine.builtin.SideSwitcher";

// Runs inside the base class's initializer, so a request with no context, or one going to the
// background, is turned away before anything is constructed. The methods below rely on this when
// they read the context without testing it.
std::shared_ptr<KSMainWorkspaceTransitionRequest>
checkedRequest(std::shared_ptr<KSMainWorkspaceTransitionRequest> request) {
    KS_PARAMETER_ASSERT(request);
    const auto& context = request->applicationContext();
    if (!context) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: context != nil");
    }
    if (context->isBackground()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: ![context isBackground]");
    }
    return request;
}

// Drops the identifiers and keeps the applications in the map's own iteration order, which need
// not be their order in the layout.
std::vector<std::shared_ptr<KSWorkspaceApplication>>
valuesOf(const KSSceneLayoutWorkspaceTransaction::ApplicationMap& map) {
    std::vector<std::shared_ptr<KSWorkspaceApplication>> values;
    for (const auto& [identifier, application] : map) {
        values.push_back(application);
    }
    return values;
}

// A null entity is simply no match, so callers can pass on the result of a layout role lookup
// unchecked.
bool entityHasIdentifier(const std::shared_ptr<KSWorkspaceEntity>& entity, std::string_view identifier) {
    return entity && entity->identifier() == identifier;
}

// The stop flag is read after each call, so the application that raised it has already been
// handled: with three applications and a stop at the second, the third is not visited. An empty
// block makes the whole call do nothing.
void enumerate(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications,
               const KSToAppsWorkspaceTransaction::EntityBlock& block) {
    if (!block) {
        return;
    }
    bool stop = false;
    for (const auto& application : applications) {
        block(application, stop);
        if (stop) {
            return;
        }
    }
}

Value succinctDescriptions(const std::vector<std::shared_ptr<KSWorkspaceApplication>>& applications) {
    Value::Array described;
    for (const auto& application : applications) {
        described.emplace_back(application->succinctDescription());
    }
    return Value(std::move(described));
}

} // namespace

KSToAppsWorkspaceTransaction::KSToAppsWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(checkedRequest(std::move(request))) {
    // Without animation no assertion is made, and the acquire and relinquish helpers then do
    // nothing.
    if (!_transitionContext()->animationDisabled()) {
        _resignActiveAssertion =
            std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason);
    }
    // The layout transaction must exist before the capture below, because fromApplications() reads
    // the deactivating applications from it. The flag must be raised first too, or the capture
    // returns at once.
    _layoutTransaction = std::make_shared<KSSceneLayoutWorkspaceTransaction>(KSWorkspaceTransaction::transitionRequest());
    _applicationStateNeedsCapture = true;
    _captureApplicationState();
}

KSToAppsWorkspaceTransaction::~KSToAppsWorkspaceTransaction() {
    // A transaction that is destroyed reports failure from here, so that whoever asked for the
    // activation is not left without an answer.
    _fireAndClearResultBlockIfNecessaryForFailure(true);
    // The qualified name picks this class's own version: by now the subclass part of the object is
    // already destroyed, and its override could not run.
    KSToAppsWorkspaceTransaction::_clearAnimation();
    _relinquishResignActiveAssertion();
}

const std::shared_ptr<KSInterfaceOrientationHost>& KSToAppsWorkspaceTransaction::_orientationHost() {
    return KSShellServices::current().workspace().interfaceOrientationHost();
}

const std::shared_ptr<KSWorkspaceStatusBarUpdating>& KSToAppsWorkspaceTransaction::_statusBarUpdating() {
    return KSShellServices::current().workspace().workspaceStatusBarUpdating();
}

const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& KSToAppsWorkspaceTransaction::_transitionContext() const {
    return KSWorkspaceTransaction::transitionRequest()->applicationContext();
}

// Built anew from the layout transaction on each call, unlike the cached fromApplications().
std::vector<std::shared_ptr<KSWorkspaceApplication>> KSToAppsWorkspaceTransaction::activatingApplications() const {
    return valuesOf(_layoutTransaction->activatingApplications());
}

std::vector<std::shared_ptr<KSWorkspaceApplication>> KSToAppsWorkspaceTransaction::deactivatingApplications() const {
    return valuesOf(_layoutTransaction->deactivatingApplications());
}

const std::vector<std::shared_ptr<WKScene>>& KSToAppsWorkspaceTransaction::_scenesToBackground() const {
    return _layoutTransaction->scenesToBackground();
}

// Joins the deactivating applications and the context's previous ones, keeping one entity for each
// bundle identifier. The deactivating ones are added first and so win: deactivating A with
// previous A and B gives A and B, where A is the deactivating entity. The list is cached until the
// layout transition ends, so callers during one transition see the same answer.
std::vector<std::shared_ptr<KSWorkspaceApplication>> KSToAppsWorkspaceTransaction::fromApplications() {
    if (!_fromApplications) {
        std::vector<std::shared_ptr<KSWorkspaceApplication>> from;
        std::set<std::string, std::less<>> identifiers;
        const auto add = [&](const std::shared_ptr<KSWorkspaceApplication>& application) {
            const std::string identifier = application->bundleIdentifier().value_or("");
            if (identifiers.insert(identifier).second) {
                from.push_back(application);
            }
        };
        std::ranges::for_each(deactivatingApplications(), add);
        std::ranges::for_each(_transitionContext()->previousApplications(), add);
        _fromApplications = std::move(from);
    }
    return *_fromApplications;
}

bool KSToAppsWorkspaceTransaction::isFromMainSwitcher() const {
    return entityHasIdentifier(_transitionContext()->previousEntityForLayoutRole(KSLayoutRole::Primary),
                               KSMainWorkspacePrimarySwitcherEntity::kIdentifier);
}

bool KSToAppsWorkspaceTransaction::isFromSideSwitcher() const {
    return entityHasIdentifier(_transitionContext()->previousEntityForLayoutRole(KSLayoutRole::Side),
                               kSideSwitcherIdentifier);
}

// Looks at the entity coming in, where isFromMainSwitcher() looks at the previous one in the same
// role.
bool KSToAppsWorkspaceTransaction::isGoingToMainSwitcher() const {
    return entityHasIdentifier(_transitionContext()->entityForLayoutRole(KSLayoutRole::Primary),
                               KSMainWorkspacePrimarySwitcherEntity::kIdentifier);
}

void KSToAppsWorkspaceTransaction::enumerateToApplicationsWithBlock(const EntityBlock& block) const {
    enumerate(toApplications(), block);
}

// Passes on the applications coming in that have no analogue among those the transition starts
// from: from A to A and B, the block sees B alone. The list is complete before the first call, so
// what a block does cannot change which applications are chosen.
void KSToAppsWorkspaceTransaction::enumerateNewlyActivatingApplicationsWithBlock(const EntityBlock& block) {
    const auto from = fromApplications();
    std::vector<std::shared_ptr<KSWorkspaceApplication>> newlyActivating;
    for (const auto& application : toApplications()) {
        if (std::ranges::none_of(from, [&](const auto& left) { return application->isAnalagousToEntity(*left); })) {
            newlyActivating.push_back(application);
        }
    }
    enumerate(newlyActivating, block);
}

void KSToAppsWorkspaceTransaction::enumerateDeactivatingApplicationsWithBlock(const EntityBlock& block) const {
    enumerate(deactivatingApplications(), block);
}

// A layout that neither brings in nor takes away an application gives false, since at least one
// deactivation is required.
bool KSToAppsWorkspaceTransaction::_onlyPerformingDeactivations() const {
    return _layoutTransaction->activatingApplications().empty() &&
           !_layoutTransaction->deactivatingApplications().empty();
}

void KSToAppsWorkspaceTransaction::activateApplications() {
    // Holds this transaction open until the layout child is ready to commit or, failing that, has
    // completed; both places remove the milestone.
    addMilestone(WKTMilestoneSynchronizedCommit);
    const auto self = sharedFromThis<KSToAppsWorkspaceTransaction>();
    // The delegates, the observer and the options are all set before the child is added, because
    // adding it may start it and its first callbacks would otherwise find nobody listening.
    _layoutTransaction->setDelegate(std::static_pointer_cast<KSSceneLayoutWorkspaceTransactionDelegate>(self));
    _layoutTransaction->setSynchronizationDelegate(std::static_pointer_cast<WKSynchronizedTransactionDelegate>(self));
    _layoutTransaction->addObserver(std::static_pointer_cast<WKApplicationUpdateScenesTransactionObserver>(self));
    // With no application coming in there is no new scene content to line up with, so the child
    // skips scene updates and neither synchronizes nor waits.
    if (_onlyPerformingDeactivations()) {
        _layoutTransaction->setOptions(KSSceneLayoutWorkspaceTransaction::kOptionNoSceneUpdates |
                                       KSSceneLayoutWorkspaceTransaction::kOptionNotSynchronized |
                                       KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates);
    }
    addChildTransaction(_layoutTransaction);
}

// Takes effect once per layout transition. The constructor's capture serves the first one, whose
// begin callback therefore returns here at once; the end callback raises the flag again, and the
// next transition captures anew when it begins.
void KSToAppsWorkspaceTransaction::_captureApplicationState() {
    if (!_applicationStateNeedsCapture) {
        return;
    }
    _applicationStateNeedsCapture = false;
    _underLockScreenInForeground = false;
    // A transition the user drives by hand, by a system gesture or by
    // resizing the side application, runs without an animation of its own.
    _gestureInitiated = transitionRequest()->source() == KSActivationSource::SystemGesture ||
                        (layoutController() && layoutController()->isUserResizing());
    const auto to = toApplications();
    // One application asking to launch under the lock screen is enough to set the flag for the
    // whole transaction.
    for (const auto& application : to) {
        if (application->boolForActivationSetting(kKSAppActivationSettingLaunchForegroundUnderLockScreen)) {
            _underLockScreenInForeground = true;
        }
    }
    const auto from = fromApplications();
    // Unequal sizes settle it at once: A against A and B differs. With equal sizes each starting
    // application needs an analogue among the new ones, so A and B against A and C differ because
    // B finds none, while a change of order alone does not count.
    _toAndFromApplicationsDiffer =
        to.size() != from.size() || std::ranges::any_of(from, [&](const auto& left) {
            return std::ranges::none_of(to, [&](const auto& right) { return KSWorkspaceEntitiesAreAnalogous(left, right); });
        });
}

// A missing alert manager counts as no alert, while an active full-screen alert rules the shell's
// bar out. The answer is worked out afresh when the transaction begins and again when it
// completes.
bool KSToAppsWorkspaceTransaction::_bringsShellStatusBar() const {
    // The deck shows the shell's own status bar over the cards, also when it
    // grew out of an application that stays live in its card.
    return (isGoingToLauncher() || isGoingToMainSwitcher()) && !(fullScreenAlertManager() && fullScreenAlertManager()->activeFullScreenAlert());
}

void KSToAppsWorkspaceTransaction::_willBegin() {
    KSMainWorkspaceTransaction::_willBegin();
    if (_bringsShellStatusBar()) {
        if (const auto& statusBar = _statusBarUpdating()) {
            statusBar->willTransitionToShell();
        }
    }
    // Narrower than the status bar test above: going to the main switcher announces the bar but
    // not the icons. _didComplete() posts the matching notification under the same condition.
    if (isGoingToLauncher() && !(fullScreenAlertManager() && fullScreenAlertManager()->activeFullScreenAlert())) {
        NotificationCenter::defaultCenter()->post(std::string(KSHomescreenIconsWillAppearNotification),
                                                  sharedFromThis<Object>());
    }
}

void KSToAppsWorkspaceTransaction::transactionWillBeginLayoutTransition(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>&) {
    _addAuditHistoryItem("------ Will begin layout transition.");
    // Held only when something will be animated. It may outlast this layout transition, as
    // _didComplete() gives it up, and the destructor does so for a transaction that never
    // completes.
    if (_willPerformAnimation()) {
        _acquireResignActiveAssertion();
    }
    // Refreshes the flags tested further down, before they are read.
    _captureApplicationState();
    // The brightest floor any of them asks for, and whether the car's screen
    // may show one of them.
    float minimumBrightnessLevel = 0.0F;
    bool showsOnCarScreen = false;
    const KSCorvidWorkspaceProvider* const corvid = KSWorkspaceCorvid();
    const auto to = toApplications();
    for (const auto& application : to) {
        // An entity without an application record has no brightness floor and no say about the
        // car's screen.
        const auto& record = application->application();
        if (!record) {
            continue;
        }
        // The maximum starts at 0, so floors of 0.2 and 0.5 give 0.5. With no records at all the
        // backlight is still told, with 0.
        minimumBrightnessLevel = std::max(minimumBrightnessLevel, record->minimumBrightnessLevel());
        showsOnCarScreen = showsOnCarScreen || (corvid && corvid->showsApplication(*record));
    }
    // An application that was already there gets no second announcement.
    enumerateNewlyActivatingApplicationsWithBlock([](const auto& application, bool&) {
        NotificationCenter::defaultCenter()->post(std::string(KSAppWillBecomeForegroundNotification),
                                                  application->application());
    });
    KSWorkspaceBacklight().setMinimumBrightnessLevel(true, minimumBrightnessLevel);
    // Touches are left alone when nothing comes in, when an application launches under the lock
    // screen, and when the user drives the transition by hand, since the finger doing so is itself
    // a touch that would be cancelled.
    if (!to.empty() && !_underLockScreenInForeground && !_gestureInitiated) {
        // Touches that began on what goes away must not land in what comes:
        // on every display when the car's screen may show what comes. The
        // event server takes the request on its own thread, the main one.
        DispatchQueue::main()->async([showsOnCarScreen] {
            // The block has copied just this flag, so it does not depend on the transaction still
            // existing when it runs.
            if (showsOnCarScreen) {
                RWSHIDServicesCancelAllTouches();
            } else {
                RWSHIDServicesCancelTouchesOnDisplay(WKDisplayManager::sharedInstance()->mainDisplay()->identifier());
            }
        });
    }
    _beginTransition();
}

// Performs the visible part of a transition in a fixed order: report failures, synchronize with
// the scene updates, configure the animation, turn the shell, begin the animation, tell the
// observers and only then check for completion.
void KSToAppsWorkspaceTransaction::transactionPerformTransitionWithCompletion(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Completion completion) {
    _addAuditHistoryItem("Performing layout transition now.");
    // Kept in a member because the animation can go on after this method has returned.
    _transitionCompletion = std::move(completion);
    // Taken from the layout transaction and not from the request, because the transition now
    // running can be a follow-up with a context of its own.
    const auto context = transaction->transitionContext();
    // A launch that failed before the commit has already failed the
    // activation, even though the layout is performed.
    const auto& updates = transaction->sceneUpdateTransactions();
    // One failed update among several is enough to pass on a failure for the whole activation.
    _fireAndClearResultBlockIfNecessaryForFailure(
        std::ranges::any_of(updates, [](const auto& update) { return update->isFailed(); }));
    _synchronizeWithSceneUpdates();
    _configureAnimation();
    const auto previous = context->previousLayoutState();
    const auto next = context->layoutState();
    // Only two states that are both present and equal count as unchanged; if either is missing,
    // the layout is treated as changing.
    const bool layoutChanges = !(previous && next && previous->isEqual(*next));
    // The shell stands in the orientation the applications come in at.
    if (layoutChanges && context->interfaceOrientation() != TKInterfaceOrientation::Unknown) {
        if (const auto& orientation = _orientationHost()) {
            orientation->noteInterfaceOrientationChangedLeavingMirroredDisplays(context->interfaceOrientation(),
                                                                                "ToApps performing transition");
        }
    }
    // The result is kept and acted on at the very end, so that an animation which is already over
    // cannot complete the transition before the observers have heard of the commit.
    const bool beganAnimation = _beginAnimation();
    const auto to = toApplications();
    _notifySceneObservingChildren([&](KSMainScreenApplicationSceneTransactionObserver& observer) {
        observer.mainScreenApplicationsDidCommitSceneUpdates(to);
    });
    if (!layoutChanges) {
        for (const auto& application : to) {
            _handleApplicationDidNotChange(application);
        }
    }
    if (beganAnimation) {
        _checkForAnimationCompletion();
    }
}

// Settles one layout transition and chooses what follows. Failed updates in an uninterrupted
// transaction go to the failure follow-up. Otherwise a queued context comes first, then the undo
// of a cancelled transition, then the single replay of a pure deactivation. Passing null to the
// continuation means that nothing follows.
void KSToAppsWorkspaceTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const std::shared_ptr<KSSceneLayoutWorkspaceTransaction>& transaction, Continuation continuation) {
    _applicationStateNeedsCapture = true;
    std::vector<std::shared_ptr<WKApplicationUpdateScenesTransaction>> failed;
    for (const auto& update : transaction->sceneUpdateTransactions()) {
        // Observers hear of each finished update, failed or not, before its failure is handled.
        _notifySceneObservingChildren([&](KSMainScreenApplicationSceneTransactionObserver& observer) {
            observer.mainScreenApplicationUpdateScenesTransactionCompleted(update);
        });
        if (update->isFailed()) {
            failed.push_back(update);
            _handleApplicationUpdateScenesTransactionFailed(update);
        }
    }
    std::uint64_t followUpOptions = KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates;
    // A request that is already queued takes precedence over the undo. The undo puts the earlier
    // layout back and runs without scene updates.
    if (continuation && !_additionalTransitionContext && _transitionWasCancelled()) {
        _additionalTransitionContext = KSMainWorkspaceLayoutStateContingencyPlan().transitionContextToUndoTransitionContext(
            *transaction->transitionContext());
        followUpOptions = KSSceneLayoutWorkspaceTransaction::kOptionNoSceneUpdates |
                          KSSceneLayoutWorkspaceTransaction::kOptionDoesNotWaitForSceneUpdates;
    }
    // The flag limits the replay: the first end of a pure deactivation raises it and queues the
    // same context, and the second end finds it raised, takes the other branch, lowers it and
    // queues nothing.
    if (continuation && !_additionalTransitionContext && !_previousTransitionPerformedDeactivations &&
        _onlyPerformingDeactivations()) {
        // A transition that only takes applications away is played once
        // more, without animation, and only once.
        _previousTransitionPerformedDeactivations = true;
        _additionalTransitionContext = transaction->transitionContext();
        _additionalTransitionContext->setAnimationDisabled(true);
    } else {
        _previousTransitionPerformedDeactivations = false;
    }
    if (shouldPerformToAppStateCleanupOnCompletion()) {
        performToAppStateCleanup();
    }
    // Reported before a follow-up is chosen, so a retry does not hold back the result of this
    // transition.
    _fireAndClearResultBlockIfNecessaryForFailure(!failed.empty());
    _endTransition();
    // The next transition starts from other applications, so the cached list must go before the
    // next capture reads it.
    _fromApplications.reset();
    _addAuditHistoryItem("------ Layout transition completed!");
    // An interrupted transaction gets no follow-up for its failures and takes the ordinary path
    // below.
    if (!failed.empty() && !transaction->isInterrupted()) {
        _performFailureFollowUp(failed, continuation);
        return;
    }
    if (!continuation) {
        return;
    }
    // The exchange empties the member before the continuation runs. That call may start the next
    // transition and lead back to this method, which would otherwise find the old context still
    // queued and play it again.
    if (_additionalTransitionContext) {
        continuation(std::exchange(_additionalTransitionContext, nullptr), followUpOptions);
    } else {
        continuation(nullptr, 0);
    }
}

// Answers failed scene updates with either one retry, when a process left of its own accord, or a
// replacement layout that takes the failed entities into account.
void KSToAppsWorkspaceTransaction::_performFailureFollowUp(
    const std::vector<std::shared_ptr<WKApplicationUpdateScenesTransaction>>& failed, const Continuation& continuation) {
    std::vector<std::shared_ptr<KSWorkspaceEntity>> failedEntities;
    std::optional<std::string> exitedVoluntarily;
    for (const auto& update : failed) {
        // Updates of another kind carry no application entity, so they add nothing to what the
        // contingency plan is given.
        if (const auto* sceneUpdate = dynamic_cast<const KSApplicationSceneUpdateTransaction*>(update.get())) {
            failedEntities.push_back(sceneUpdate->application());
        }
        const auto& process = update->process();
        const auto exitContext = process ? process->exitContext() : nullptr;
        // The reason is a set of bits, so a voluntary exit is recognized even when other bits are
        // set with it. A missing process or exit context counts as not voluntary.
        if (exitContext && (exitContext->exitReason() & WKApplicationProcessExitReasonVoluntary)) {
            // With several such exits the last one is kept. The name is used for the audit entry
            // alone; the retry depends only on there being one.
            exitedVoluntarily = update->bundleIdentifier();
        }
    }
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> followUp;
    std::uint64_t options = 0;
    // The flag stops a process that exits at every launch from being retried without end: the
    // first voluntary exit gets a new context, the second goes to the contingency plan.
    if (!_retriedAfterVoluntaryExit && exitedVoluntarily) {
        _retriedAfterVoluntaryExit = true;
        _addAuditHistoryItem("Retrying after voluntary exit of " + *exitedVoluntarily);
        followUp = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
    } else {
        followUp = KSMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
            *_layoutTransaction->transitionContext(), failedEntities);
        options = KSSceneLayoutWorkspaceTransaction::kOptionNotSynchronized;
    }
    if (!followUp) {
        // Nothing of the failed applications is laid out, so nothing on
        // screen needs replacing: the transaction ends here.
        KSLogCommon().error("No follow-up transition for the failed scene updates of %@", succinctDescription());
        // Ends the sequence in the same way as a transition that has no follow-up.
        if (continuation) {
            continuation(nullptr, 0);
        }
        return;
    }
    // Applies to the retry and to the replacement layout alike.
    followUp->setAnimationDisabled(true);
    if (continuation) {
        continuation(followUp, options);
    }
}

// Slave transactions report here as well, because addSlaveTransaction() makes this object their
// delegate. Their own readiness has no effect: they are held until the layout transaction is
// ready, which commits first and then takes them along.
void KSToAppsWorkspaceTransaction::synchronizedTransactionReadyToCommit(const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction == _layoutTransaction) {
        _layoutTransaction->performSynchronizedCommit();
        removeMilestone(WKTMilestoneSynchronizedCommit);
        _commitSynchronizedSlaveTransactions();
    }
}

void KSToAppsWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) {
    // The delegate is set before the base class adds the slave, so that a slave ready at once
    // already finds someone to ask. Slaves that are not synchronized are added as they are.
    if (auto* synchronized = dynamic_cast<WKSynchronizedTransaction*>(transaction.get())) {
        synchronized->setSynchronizationDelegate(
            std::static_pointer_cast<WKSynchronizedTransactionDelegate>(sharedFromThis<KSToAppsWorkspaceTransaction>()));
    }
    KSMainWorkspaceTransaction::addSlaveTransaction(transaction);
}

// Called when the layout is ready, when it has completed and when this transaction is interrupted,
// so slaves are not left waiting for a commit that will not come. Those without a synchronized
// commit are passed over.
void KSToAppsWorkspaceTransaction::_commitSynchronizedSlaveTransactions() {
    for (const auto& slave : slaveTransactions()) {
        if (auto* synchronized = dynamic_cast<WKSynchronizedTransaction*>(slave.get())) {
            synchronized->performSynchronizedCommit();
        }
    }
}

void KSToAppsWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    // A layout that was not synchronized may complete without reporting that it is ready, so the
    // milestone and the slaves are released here too. After an ordinary commit this repeats both
    // steps. The base class is told last, when the milestone no longer stands in the way.
    if (child == _layoutTransaction) {
        removeMilestone(WKTMilestoneSynchronizedCommit);
        _commitSynchronizedSlaveTransactions();
    }
    KSMainWorkspaceTransaction::_childTransactionDidComplete(child);
}

// Children take part by implementing the observer interface; the cast finds them, and the others
// are skipped without notice.
template <class Call> void KSToAppsWorkspaceTransaction::_notifySceneObservingChildren(Call&& call) {
    for (const auto& child : childTransactions()) {
        if (auto* observer = dynamic_cast<KSMainScreenApplicationSceneTransactionObserver*>(child.get())) {
            call(*observer);
        }
    }
}

void KSToAppsWorkspaceTransaction::transactionWillCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&, const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneObservingChildren([&](KSMainScreenApplicationSceneTransactionObserver& observer) {
        observer.mainScreenApplicationSceneWillCommit(sceneUpdate);
    });
}

void KSToAppsWorkspaceTransaction::transactionDidCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>&, const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneObservingChildren([&](KSMainScreenApplicationSceneTransactionObserver& observer) {
        observer.mainScreenApplicationSceneDidCommit(sceneUpdate);
    });
}

// The common way out for the activation result, used when a transition is performed, when it ends,
// on interruption and on destruction. The last two pass failure outright.
void KSToAppsWorkspaceTransaction::_fireAndClearResultBlockIfNecessaryForFailure(bool failure) {
    if (const auto& context = _transitionContext()) {
        KSWorkspaceSendActivationResultForTransaction(*context, *this, failure);
    }
}

// Keeps a single further transition, the newest: if B is queued when C arrives, B is declined and
// C takes its place. The queued context waits until the running layout transition ends.
void KSToAppsWorkspaceTransaction::performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(request);
    // A context whose result has already been sent needs no decline, as its requester has been
    // answered.
    if (_additionalTransitionContext && !_additionalTransitionContext->hasSentActivationResult()) {
        if (const auto replaced = _additionalTransitionContext->request()) {
            replaced->declineWithReason("Unactivated additional transition request being replaced by another.");
        }
    }
    const auto& context = request->applicationContext();
    if (!context || context->isBackground()) {
        RaiseInternalInconsistency(fmt::format("Current foreground transaction request can not perform additional "
                                               "background requests. (current = {}, requestedAdditional: {})",
                                               transitionRequest()->succinctDescription(),
                                               request->succinctDescription()));
    }
    _additionalTransitionContext = context;
    KSMainWorkspaceTransaction::performAdditionalTransition(request);
}

// Used when the layout did not change. Settings left on the record could otherwise carry over into
// a later activation.
void KSToAppsWorkspaceTransaction::_handleApplicationDidNotChange(const std::shared_ptr<KSWorkspaceApplication>& application) {
    if (const auto& record = application->application()) {
        record->clearActivationSettings();
        record->clearProcessSettings();
    }
}

// A single application under the debugger among those coming in turns the watchdog off, because a
// process stopped at a breakpoint looks just like one that hangs. The reason is filled in only if
// the caller passed a string for it.
bool KSToAppsWorkspaceTransaction::shouldWatchdog(std::string* reason) const {
    const auto to = toApplications();
    const auto debugged = std::ranges::find_if(to, [](const auto& application) {
        return application->application() && application->application()->lifecycle().isBeingDebugged();
    });
    if (debugged == to.end()) {
        return KSMainWorkspaceTransaction::shouldWatchdog(reason);
    }
    if (reason) {
        *reason = fmt::format("\"{}\" is being debugged", (*debugged)->bundleIdentifier().value_or("Kestrine"));
    }
    return false;
}

Value::Dictionary KSToAppsWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSMainWorkspaceTransaction::_customizedDescriptionProperties();
    const auto activating = activatingApplications();
    // With nothing activating, the entry names the shell itself, while the deactivating entry
    // below is left out altogether when it would be empty.
    properties["Activating Apps"] = activating.empty() ? Value("(Kestrine)") : succinctDescriptions(activating);
    if (const auto deactivating = deactivatingApplications(); !deactivating.empty()) {
        properties["Deactivating Apps"] = succinctDescriptions(deactivating);
    }
    return properties;
}

void KSToAppsWorkspaceTransaction::_acquireResignActiveAssertion() {
    if (_resignActiveAssertion) {
        _resignActiveAssertion->acquire();
    }
}

void KSToAppsWorkspaceTransaction::_relinquishResignActiveAssertion() {
    if (_resignActiveAssertion) {
        _resignActiveAssertion->relinquish();
    }
}

void KSToAppsWorkspaceTransaction::_didInterruptWithReason(const std::string& reason) {
    KSMainWorkspaceTransaction::_didInterruptWithReason(reason);
    // The layout may no longer reach its commit, so the slaves are released here, and then the
    // activation is reported as failed.
    _commitSynchronizedSlaveTransactions();
    _fireAndClearResultBlockIfNecessaryForFailure(true);
}

void KSToAppsWorkspaceTransaction::_didComplete() {
    // Given up before the notifications below, so their receivers run after the assertion has been
    // relinquished.
    _relinquishResignActiveAssertion();
    if (isGoingToLauncher() && !(fullScreenAlertManager() && fullScreenAlertManager()->activeFullScreenAlert())) {
        NotificationCenter::defaultCenter()->post(std::string(KSHomescreenIconsDidAppearNotification),
                                                  sharedFromThis<Object>());
        // Back on the home screen is when the management profiles' passcode message may show.
        KSWorkspaceLockScreen().checkPasscodeCompliance();
    }
    // This includes going to the main switcher, not just to an application.
    if (!isGoingToLauncher()) {
        KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen->dismissApplicationShareSheet();
    }
    // The launcher is tested on its own because _bringsShellStatusBar() is also false for a
    // launcher under an active full-screen alert, and that case is no departure from the shell. An
    // application under the lock screen does not count as one either.
    if (!_bringsShellStatusBar() && !isGoingToLauncher() && !_underLockScreenInForeground) {
        if (const auto& statusBar = _statusBarUpdating()) {
            statusBar->didTransitionFromShell();
        }
    }
    KSMainWorkspaceTransaction::_didComplete();
}
