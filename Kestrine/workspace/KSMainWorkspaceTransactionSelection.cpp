// Which transaction carries out a request once its event has passed its
// checks, and installing it as the current transaction.
#include "base/KSShellServices.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSProcessSettings.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSAlertTransactionProvider.h"
#include "workspace/KSAppExitedWorkspaceTransaction.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSNotificationsWorkspaceProvider.h"
#include "workspace/KSRelaunchAppWorkspaceTransaction.h"
#include "workspace/KSSearchWorkspaceProvider.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSSuspendedWorkspaceTransaction.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceLog.h"
#include "workspace/KSWorkspaceSlaving.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

namespace {

// How long the application leaving for the lock screen animates out.
constexpr double kLockScreenSuspensionAnimationDuration = 0.4;

// A null executing event means the caller is not inside an event. That counts as a programming
// error and raises, so the code after this check can rely on running within one.
void assertRunningOnTheEventQueue(const WKWorkspaceEventQueue& queue) {
    if (!queue.executingEvent()) {
        RaiseInternalInconsistency("must only be called when running on the event queue");
    }
}

// The main alert the request takes down: the one it names when the main
// alert manager holds it, else the active one; nullptr when there is none.
std::shared_ptr<KSWorkspaceAlert> mainAlertToDeactivate(const KSMainWorkspaceTransitionRequest& request,
                                                        const KSFullScreenAlertManager& alertManager) {
    const auto& alertContext = request.alertContext();
    const auto& named = alertContext ? alertContext->alertToDeactivate() : nullptr;
    // A named alert that the manager does not hold is passed over, and the active alert is used in
    // its place. Without this test a request could ask to take down an alert that is not up.
    if (named && alertManager.containsAlert(named->alert())) {
        return named;
    }
    return KSWorkspaceAlert::entityForAlert(alertManager.activeFullScreenAlert());
}

bool isLockScreen(const std::shared_ptr<KSWorkspaceAlert>& entity,
                  const KSLockScreenTransactionProvider& lockScreen) {
    // Accepts a null entity and an entity without an alert, answering false for both, so callers
    // can pass whatever the request's context holds.
    return entity && entity->alert() && lockScreen.isLockScreen(*entity->alert());
}

// What the application is opened over; only ever set, never cleared here.
void noteVisibleSystemSurfaces(KSWorkspaceApplication& entity, const KSMainWorkspace::Providers& providers) {
    // A surface that is not visible leaves its setting untouched, so a flag already put on the
    // entity before the request ran survives.
    const auto mark = [&entity](bool visible, std::uint32_t setting) {
        if (visible) {
            entity.setFlagForActivationSetting(SWSettingFlagYes, setting);
        }
    };
    mark(providers.notifications->isNotificationCenterVisible(), kKSAppActivationSettingFromBulletinList);
    mark(providers.search->isSearchVisible(), kKSAppActivationSettingQuesaVisible);
    mark(providers.search->isTodayViewVisible(), kKSAppActivationSettingTodayViewVisible);
    mark(providers.notifications->isPresentingBannerInLongLook(),
         kKSAppActivationSettingBannerLongLookVisible);
}

// The entity of the layout's element in `role`, the home screen when there is none.
std::shared_ptr<KSWorkspaceEntity> entityOfRoleOrHomeScreen(const KSLayoutState& state, KSLayoutRole role) {
    const auto element = state.elementWithRole(role);
    // An absent element and an element without a workspace entity both end in the home screen, so
    // the caller has something to put into the primary role.
    auto entity = element ? element->workspaceEntity() : nullptr;
    return entity ? entity : KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>();
}

} // namespace

// Settles the animation and background settings on the request's applications, then either starts
// a background transaction beside the current one or installs a foreground transaction as the
// current one. The return value says whether a transaction was started or installed, not whether
// it finished.
bool KSMainWorkspace::_executeApplicationTransitionRequest(const Request& request) {
    const auto& context = request->applicationContext();
    if (!context) {
        // With no application context there is nothing to choose from, so only a provider carried
        // by the request itself can supply a transaction. Without one this returns false.
        return _setCurrentTransactionForRequestFallbackProvider(request, nullptr);
    }
    const bool background = context->isBackground();
    bool animates = !context->animationDisabled();
    for (const auto& entity : context->applications()) {
        // The entity's own NoAnimate flag is read here before it is overwritten below. A
        // background request never animates, and neither does an entity that relaunches after
        // exiting.
        const bool entityAnimates = animates && !background &&
                                    !entity->boolForProcessSetting(kKSProcessSettingRelaunchAfterExiting) &&
                                    !entity->boolForActivationSetting(kKSAppActivationSettingSeo) &&
                                    !entity->boolForActivationSetting(kKSAppActivationSettingNoAnimate);
        // Both flags are written as an explicit yes or no, replacing what the entity held, so the
        // transaction finds settings that agree with the request.
        entity->setFlagForActivationSetting(SWSettingFlagForBool(!entityAnimates), kKSAppActivationSettingNoAnimate);
        entity->setFlagForActivationSetting(SWSettingFlagForBool(background), kKSAppActivationSettingSuspended);
        if (background) {
            context->setWaitsForSceneUpdates(false);
        } else {
            noteVisibleSystemSurfaces(*entity, _providers);
        }
        // Once one application does not animate, those after it do not either. With two
        // applications of which the first carries NoAnimate, animates becomes false after the
        // first, the second gets NoAnimate as well, and the context ends with its animation
        // disabled.
        animates = animates && entityAnimates;
    }
    context->setAnimationDisabled(!animates);
    if (background) {
        // Beside the current transaction, never as it: it takes no lock of the queue.
        auto transaction = std::make_shared<KSSuspendedWorkspaceTransaction>(request);
        // Holding the transaction in the set keeps it alive while it runs, since the current
        // transaction does not refer to it. It must go in before begin(), because a completion
        // that ran during begin() would otherwise find nothing to erase and the entry would stay
        // behind.
        _suspendedTransitions.insert(transaction);
        // Both captures are weak: the transaction owns its completion block, so a strong reference
        // to itself would be a cycle, and a strong reference to the workspace would prolong the
        // workspace's life.
        std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        std::weak_ptr<KSWorkspaceTransaction> weakTransaction = transaction;
        transaction->setCompletionBlock([weakSelf, weakTransaction](bool) {
            const auto workspace = weakSelf.lock();
            // The locked pointer keeps the transaction alive across the erase, which may drop the
            // last other reference while its own completion block is still running.
            if (const auto finished = weakTransaction.lock(); workspace && finished) {
                workspace->_suspendedTransitions.erase(finished);
            }
        });
        // This path neither asks the request's transaction provider nor adds slave transactions,
        // as both happen in _setCurrentTransactionForRequestFallbackProvider.
        transaction->begin();
        return true;
    }
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    // Runs only when the request brings no transaction of its own. The selection it calls passes
    // canDeactivateAlerts as true, so an application opened this way may take down the active
    // alert.
    return _setCurrentTransactionForRequestFallbackProvider(request, [weakSelf](const Request& request) {
        const auto workspace = weakSelf.lock();
        return workspace ? workspace->selectTransactionForAppActivationRequest(request) : nullptr;
    });
}

// Prepares the request for an alert transition before any transaction is chosen: the layout
// beneath the alert, the alert that leaves and the alert manager. The selection reads the leaving
// alert from the request, so these steps have to come first.
bool KSMainWorkspace::_executeAlertTransitionRequest(const Request& request) {
    assertRunningOnTheEventQueue(*_eventQueue);
    const auto& alertContext = request->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layoutController = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto layout = layoutController ? layoutController->layoutState() : nullptr;
    const auto primary = layout ? layout->elementWithRole(KSLayoutRole::Primary) : nullptr;
    // The layout is changed only when the alert asks for the switcher to go and the switcher
    // really holds the primary role. A non-null primary also proves that layout is non-null, which
    // the dereferences below depend on.
    if (activating && activating->alert() && activating->alert()->dismissesSwitcherOnActivation() &&
        primary && primary->identifier() == KSMainWorkspacePrimarySwitcherEntity::kIdentifier) {
        // The switcher goes, and what it showed behind it comes back beneath the alert.
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(entityOfRoleOrHomeScreen(*layout, KSLayoutRole::ExternalInactivePrimary),
                                           KSLayoutRole::Primary);
            const auto side = layout->elementWithRole(KSLayoutRole::ExternalInactiveSide);
            // Unlike the primary role, an empty side role stays empty: null is passed on instead
            // of falling back to the home screen.
            context.setEntityForLayoutRole(side ? side->workspaceEntity() : nullptr, KSLayoutRole::Side);
        });
    }
    // Replaces an alert the request may have named with the one active now, as the request may
    // have been made before the active alert changed.
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(_alertManager->activeFullScreenAlert()));
    });
    // The request's constructor sets an alert manager only for the main display, so it is set here
    // for requests on other displays too.
    request->setAlertManager(_alertManager);
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    return _setCurrentTransactionForRequestFallbackProvider(request, [weakSelf](const Request& request) {
        const auto workspace = weakSelf.lock();
        return workspace ? workspace->_selectTransactionForAlertActivationRequest(request) : nullptr;
    });
}

// The single route by which the requests in this code become the current transaction. The
// request's own provider is asked first, then the fallback, and false is returned with nothing
// installed when neither yields a transaction.
bool KSMainWorkspace::_setCurrentTransactionForRequestFallbackProvider(const Request& request,
                                                                       const TransactionProvider& fallbackProvider) {
    assertRunningOnTheEventQueue(*_eventQueue);
    std::shared_ptr<KSMainWorkspaceTransaction> transaction;
    if (const auto provider = request->transactionProvider()) {
        transaction = provider(request);
        // The provider is cleared after one use, even if it returned null, so running the request
        // again cannot ask it twice. The local copy keeps the function alive while it is being
        // called.
        request->setTransactionProvider(nullptr);
    }
    if (!transaction && fallbackProvider) {
        transaction = fallbackProvider(request);
    }
    if (!transaction) {
        return false;
    }
    // A provider could hand back a transaction built on another request. Raising here stops it
    // before slaves are attached or the current transaction is replaced.
    if (transaction->transitionRequest() != request) {
        RaiseInternalInconsistency("the transaction must reference the original request");
    }
    // Slaves are attached before the transaction becomes current, so they are in place by the time
    // setCurrentTransaction receives it.
    _addSlaveTransactionsToTransaction(transaction, request);
    setCurrentTransaction(transaction);
    return true;
}

void KSMainWorkspace::addSlave(const std::shared_ptr<KSWorkspaceSlaving>& slave) {
    if (!slave) {
        return;
    }
    // The workspace holds slaves weakly and does not own them. Expired entries are swept on each
    // add, and a slave already in the list is not added again, so it cannot contribute its
    // transactions twice.
    std::erase_if(_slaves, [](const auto& held) { return held.expired(); });
    if (std::ranges::none_of(_slaves, [&slave](const auto& held) { return held.lock() == slave; })) {
        _slaves.push_back(slave);
    }
}

void KSMainWorkspace::removeSlave(const KSWorkspaceSlaving* slave) {
    // A slave that is being destroyed can no longer be locked, so comparing pointers alone would
    // miss it. Removing the expired entries as well covers a call made from its destructor.
    std::erase_if(_slaves, [slave](const auto& held) {
        const auto locked = held.lock();
        return !locked || locked.get() == slave;
    });
}

void KSMainWorkspace::_addSlaveTransactionsToTransaction(const std::shared_ptr<KSMainWorkspaceTransaction>& transaction,
                                                         const Request& request) {
    // Works on a copy because a slave may add or remove slaves while it is being asked, which
    // would invalidate the iteration over _slaves.
    const auto slaves = _slaves;
    for (const auto& held : slaves) {
        if (const auto slave = held.lock()) {
            for (const auto& slaveTransaction : slave->masterSlaveTransactionsForTransitionRequest(*this, request)) {
                transaction->addSlaveTransaction(slaveTransaction);
            }
        }
    }
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_transactionForTransitionRequestCanDeactivateAlerts(const Request& request, bool canDeactivateAlerts) {
    // Either condition is enough: a running transaction may prepare a further one outside an
    // event, and an event may do so before there is a current transaction.
    if (!_currentTransaction && !_eventQueue->executingEvent()) {
        RaiseInternalInconsistency("must be called from a transaction or on a workspace event");
    }
    const auto& alertContext = request->alertContext();
    // canDeactivateAlerts matters only on the application branch; an alert activation is selected
    // the same way for both values. Nothing is installed here, so the caller has to run the
    // transaction it receives.
    auto transaction = alertContext && alertContext->transitionIsAlertActivation()
                           ? _selectTransactionForAlertActivationRequest(request)
                           : _selectTransactionForAppActivationRequestCanDeactivateAlerts(request, canDeactivateAlerts);
    KSWorkspaceLogTransactionMessage("Prepared %{public}@ for transition request:\n%{public}@",
                                     SWDescriptionBuilder::succinctDescriptionForObject(transaction), *request);
    return transaction;
}

std::shared_ptr<KSMainWorkspaceTransaction> KSMainWorkspace::transactionForTransitionRequest(const Request& request) {
    return _transactionForTransitionRequestCanDeactivateAlerts(request, false);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::transactionForTransitionRequestDeactivatingAlerts(const Request& request) {
    return _transactionForTransitionRequestCanDeactivateAlerts(request, true);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::selectTransactionForAppActivationRequest(const Request& request) {
    return _selectTransactionForAppActivationRequestCanDeactivateAlerts(request, true);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationRequestCanDeactivateAlerts(const Request& request,
                                                                              bool canDeactivateAlerts) {
    // The order of the checks decides the outcome. Activation under the lock screen comes first
    // and leaves the alerts alone, then an active corvid takes the request, and only then is the
    // choice made between app-to-app and taking down an alert.
    KS_PARAMETER_ASSERT(request);
    const auto& context = request->applicationContext();
    const auto activating = context ? context->activatingApplication() : nullptr;
    if (activating && activating->boolForActivationSetting(kKSAppActivationSettingLaunchForegroundUnderLockScreen)) {
        return _selectTransactionForAppActivationUnderMainScreenLockRequest(request);
    }
    const auto leaving = mainAlertToDeactivate(*request, *_alertManager);
    // The flag is set before corvid is asked, so it is in place whichever transaction below takes
    // the in-call alert down.
    if (canDeactivateAlerts && leaving && leaving->alert() && leaving->alert()->matchesAnyInCallService()) {
        leaving->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAnimateOthersResumption);
    }
    if (_providers.corvid && _providers.corvid->isCorvidActive()) {
        return _providers.corvid->transactionForAppActivationRequest(request, canDeactivateAlerts);
    }
    // With no alert up, or one that must stay, the applications change without touching alerts.
    // For example, transactionForTransitionRequest passes false and gets this transaction even
    // while an alert is active.
    if (!leaving || !canDeactivateAlerts) {
        return std::make_shared<KSAppToAppWorkspaceTransaction>(request);
    }
    // Records the alert in the request because the transactions below receive nothing but the
    // request.
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& alertContext) {
        alertContext.setAlertToDeactivate(leaving);
    });
    // The lock screen is itself a full-screen alert, so it has to be picked out before the general
    // alert-to-apps case.
    if (leaving->alert() && leaving->alert() == _providers.lockScreen->lockScreenAlert()) {
        return _providers.lockScreen->lockScreenToAppsTransaction(request);
    }
    return _providers.alertTransactions->alertToAppsTransaction(request);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAlertActivationRequest(const Request& request) {
    KS_PARAMETER_ASSERT(request);
    const auto& alertContext = request->alertContext();
    const auto& activating = alertContext ? alertContext->alertToActivate() : nullptr;
    // With no active alert the transition starts from the applications, whatever the activating
    // alert is, the lock screen included. An in-call alert additionally asks for the others'
    // suspension to be animated.
    if (!_alertManager->activeFullScreenAlert()) {
        if (activating && activating->alert() && activating->alert()->matchesAnyInCallService()) {
            activating->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateOthersSuspension);
        }
        return _providers.alertTransactions->appsToAlertTransaction(request);
    }
    // The arriving alert is tested before the leaving one, so a request naming the lock screen on
    // both sides gets the transaction towards the lock screen.
    if (isLockScreen(activating, *_providers.lockScreen)) {
        return _providers.alertTransactions->alertToLockScreenTransaction(request);
    }
    if (isLockScreen(alertContext ? alertContext->alertToDeactivate() : nullptr, *_providers.lockScreen)) {
        return _providers.lockScreen->lockScreenToAlertTransaction(request);
    }
    return _providers.alertTransactions->alertToAlertTransaction(request);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationUnderMainScreenLockRequest(const Request& request) {
    KS_PARAMETER_ASSERT(request);
    auto transaction = _providers.lockScreen->appActivationUnderLockScreenTransaction(request);
    // Corvid adds its part as a child of the finished transaction here, whether or not it is
    // active; it does not replace the transaction as it can in an ordinary activation.
    if (_providers.corvid) {
        _providers.corvid->addChildForActivationUnderMainScreenLock(transaction, request);
    }
    return transaction;
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::selectTransactionForAppActivationUnderMainScreenLock(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    return _selectTransactionForAppActivationUnderMainScreenLockWithResult(application, nullptr);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppActivationUnderMainScreenLockWithResult(
    const std::shared_ptr<KSWorkspaceApplication>& application, ResultBlock result) {
    const Request request = createRequestWithOptions(kKSWorkspaceRequestOptionDeactivateSide);
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        // A null application means going to the home screen, which is put into the primary role
        // explicitly.
        if (application) {
            context.setActivatingEntity(application);
        } else {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        }
        context.setResultBlock(std::move(result));
    });
    return _selectTransactionForAppActivationUnderMainScreenLockRequest(request);
}

std::shared_ptr<KSMainWorkspaceTransaction> KSMainWorkspace::selectTransactionForAppRelaunch(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    KS_PARAMETER_ASSERT(application);
    // Tested before the lock, so a suspended application comes back in the background even while
    // the interface is locked.
    if (application->boolForActivationSetting(kKSAppActivationSettingSuspended)) {
        // Its request is a background one, which the relaunch transaction,
        // laying out what it brings back, cannot carry: it comes back like
        // every other launch in the background.
        return std::make_shared<KSSuspendedWorkspaceTransaction>(
            createRequestForApplicationActivationOptions(application, 0));
    }
    // While the interface is locked the application is brought back beneath the lock screen, with
    // no result block, rather than laid out by the relaunch transaction.
    if (_providers.lockScreen->isUILocked()) {
        return _selectTransactionForAppActivationUnderMainScreenLockWithResult(application, nullptr);
    }
    auto relaunch = KSRelaunchAppWorkspaceTransaction::withTransitionRequest(
        createRequestForApplicationActivationOptions(application, 0));
    relaunch->setCorvid(_providers.corvid);
    return relaunch;
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForAppExited(const std::shared_ptr<KSWorkspaceApplication>& application) {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    if (host && host->lockOutController() && host->lockOutController()->isLockedOut()) {
        // Must be set before the call below:
        // _selectTransactionForReturningToTheLockScreenWithRequestFromApp tests this flag first
        // and then skips the suspension animation, as the application that would animate out has
        // already exited.
        _providers.lockScreen->lockScreenAlert()->setFlagForActivationSetting(
            SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
        return _selectTransactionForReturningToTheLockScreenFromAppForceToGreetelWithResult(application,
                                                                                            false, nullptr);
    }
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto layout = sceneManager ? sceneManager->layoutController() : nullptr;
    const auto context =
        layout ? KSMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
                     *layout, {application})
               : nullptr;
    // Covers both a missing layout controller and a plan that yields no context. Callers must
    // expect null, meaning that no transaction is needed or possible.
    if (!context) {
        return nullptr;
    }
    context->setAnimationDisabled(true);
    const Request request = createRequestWithOptions(0);
    request->setApplicationContext(context);
    auto transaction = std::make_shared<KSAppExitedWorkspaceTransaction>(request);
    if (_providers.corvid) {
        _providers.corvid->addChildForAppExited(transaction, application);
    }
    return transaction;
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForReturningToTheLockScreenWithResult(ResultBlock result) {
    return _selectTransactionForReturningToTheLockScreenFromAppForceToGreetelWithResult(
        KSWorkspaceApplication::entityForApplication(KSWorkspaceFrontmostApplication()), false,
        std::move(result));
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForReturningToTheLockScreenFromAppForceToGreetelWithResult(
    const std::shared_ptr<KSWorkspaceApplication>& application, bool forceToGreetel, ResultBlock result) {
    const Request request = createRequestWithOptions(0);
    // Setup mode and forceToGreetel have the same effect. If either holds but there is no
    // application controller yet, the setup application stays null and the home screen is used.
    const bool toSetup = _providers.setup->isInSetupMode() || forceToGreetel;
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto setupApplication =
        toSetup && registry ? KSWorkspaceApplication::entityForApplication(registry->setupApplication())
                            : nullptr;
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        if (setupApplication) {
            context.setEntityForLayoutRole(setupApplication, KSLayoutRole::Primary);
        } else {
            // The home screen takes the primary role and the deactivating entity the side role.
            // With a setup application only the primary role is set.
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                           KSLayoutRole::Side);
        }
        context.setResultBlock(std::move(result));
    });
    return _selectTransactionForReturningToTheLockScreenWithRequestFromApp(request, application);
}

std::shared_ptr<KSMainWorkspaceTransaction>
KSMainWorkspace::_selectTransactionForReturningToTheLockScreenWithRequestFromApp(
    const Request& request, const std::shared_ptr<KSWorkspaceApplication>& application) {
    KS_PARAMETER_ASSERT(request);
    const auto lockScreen = _providers.lockScreen->lockScreenAlert();
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // A missing host or authentication controller counts as not authenticated, which leaves the
    // suspension animation possible.
    const bool authenticated =
        host && host->authenticationController() && host->authenticationController()->isAuthenticated();
    // The leaving application animates out only if the lock screen may animate, there is such an
    // application, the user is not authenticated and the application does not behave as a caller.
    // Then the duration is 0.4; in every other case neither setting is touched.
    if (!lockScreen->boolForActivationSetting(kKSAppActivationSettingNoAnimate) && application &&
        !authenticated && !(application->application() && application->application()->info()->behavesAsCaller())) {
        lockScreen->setFlagForActivationSetting(SWSettingFlagYes,
                                                kKSAppActivationSettingAnimateOthersSuspension);
        lockScreen->setObjectForActivationSetting(
            Value(kLockScreenSuspensionAnimationDuration),
            kKSAppActivationSettingAnimationDurationForOthersSuspension);
    }
    // The lock screen becomes the alert to activate before the provider is called, since the
    // provider gets only the request.
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(lockScreen));
    });
    auto transaction = _providers.lockScreen->returnToLockScreenTransaction(request);
    if (_providers.corvid) {
        _providers.corvid->addChildForReturnToLockScreen(transaction, request);
    }
    return transaction;
}
