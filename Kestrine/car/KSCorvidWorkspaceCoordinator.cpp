/*
 * Ties the car screen into the main workspace's transactions. Alerts on the car are raised and
 * taken down here, and an application change on the main display gets a matching child transaction
 * for the car. The coordinator observes the screen manager and, through it, the current screen
 * controller; their changes become connect and disconnect transitions. Around these run fix-ups
 * that save the front application and, on a locked device, restore a stored one. Controllers and
 * the workspace are looked up when needed, and a missing one ends the work early.
 */
#include "car/KSCorvidWorkspaceCoordinator.h"

#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertToAppsWorkspaceTransaction.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSDefaults.h"
#include "base/KSNotifications.h"
#include "car/KSCorvidAlertToAlertWorkspaceTransaction.h"
#include "car/KSCorvidAppExitedWorkspaceTransaction.h"
#include "car/KSCorvidAppToAlertWorkspaceTransaction.h"
#include "car/KSCorvidAppToAppWorkspaceTransaction.h"
#include "car/KSCorvidAppToAppWorkspaceTransactionFactory.h"
#include "car/KSCorvidConnectWorkspaceTransaction.h"
#include "car/KSCorvidDisconnectWorkspaceTransaction.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidToAppWorkspaceTransaction.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "car/KSUICorvidStaticAnimationController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenToAppsWorkspaceTransaction.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "lock/KSActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "workspace/KSAppToAppWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSRoadlinkDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <optional>
#include <string>
#include <utility>

namespace {

constexpr const char* kFixupStartAppEventName = "com.orvane.kestrine.corvid.fixupStartApp";
constexpr const char* kFixupExitAppEventName = "com.orvane.kestrine.corvid.fixupExitApp";
// The car preferences' name for the home screen.
constexpr std::string_view kHomeScreenFixupIdentifier = "com.orvane.kestrine";
constexpr const char* kFixupActiveScreenControllerEventName =
    "com.orvane.kestrine.corvid.fixupActiveScreenController";
constexpr const char* kTeardownActiveScreenControllerEventName =
    "com.orvane.kestrine.corvid.teardownActiveScreenController";

// Used both directly and from queued events. The blocks hold the controller themselves, so the
// transaction is made for the controller that changed, even if the screen manager has another by
// then.
void requestCorvidTransition(const std::shared_ptr<KSMainWorkspace>& workspace,
                             const std::shared_ptr<KSCorvidScreenController>& controller, bool connect) {
    workspace->requestTransitionWithBuilder(
        [controller, connect](const KSCorvidWorkspaceProvider::Request& request) {
            request->setEventLabel(connect ? "CorvidConnect" : "CorvidDisconnect");
            request->setTransactionProvider(
                [controller, connect](const KSCorvidWorkspaceProvider::Request& provided)
                    -> std::shared_ptr<KSMainWorkspaceTransaction> {
                    if (connect) {
                        return std::make_shared<KSCorvidConnectWorkspaceTransaction>(provided, controller);
                    }
                    return std::make_shared<KSCorvidDisconnectWorkspaceTransaction>(provided, controller);
                });
        });
}

// The car alert the request takes down: the one it names when the car's
// alert stack holds it, else the car's active alert.
std::shared_ptr<KSWorkspaceAlert> corvidAlertToDeactivate(const KSMainWorkspaceTransitionRequest& request,
                                                          const KSCorvidScreenController& controller) {
    const auto& manager = controller.alertManager();
    if (!manager) {
        return nullptr;
    }
    // A named alert may belong to the main display, so it counts only when the car's own manager
    // holds it. Example: the request names main alert M while the car shows C; M is not in the
    // car's stack, so the result is C.
    const auto& alertContext = request.alertContext();
    const auto& named = alertContext ? alertContext->alertToDeactivate() : nullptr;
    if (named && manager->containsAlert(named->alert())) {
        return named;
    }
    return KSWorkspaceAlert::entityForAlert(manager->activeAlert());
}

// The alert goes once the application it gives way to has launched.
void markToDeactivateAfterLaunch(KSWorkspaceAlert& alert, bool hasActivatingApplication) {
    alert.setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    // When nothing is launched, as on the way to the home screen, the animate-others flag is put
    // back to not set.
    if (!hasActivatingApplication) {
        alert.setFlagForDeactivationSetting(SWSettingFlagNotSet,
                                            kKSDeactivationSettingAlertAnimateOthersResumption);
    }
}

bool anyMainAlertIsLockScreen(const KSAlertManager& manager) {
    for (const auto& alert : manager.allAlerts()) {
        if (alert && alert->isKindOf<KSLockScreenViewControllerBase>()) {
            return true;
        }
    }
    return false;
}

// The car's side of a main transaction: the car's active alert gives way, or
// the car follows the application.
void addCarChild(const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                 const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request,
                 const std::shared_ptr<KSCorvidScreenController>& controller, bool underLock) {
    const auto& alerts = controller->alertManager();
    if (const auto alert = alerts ? KSWorkspaceAlert::entityForAlert(alerts->activeAlert()) : nullptr) {
        // The factory may give no child; the return below still holds, so a car with an active
        // alert does not get the application-to-application child as well.
        if (auto child =
                KSCorvidAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                    request, controller, alert)) {
            main->addChildTransaction(child);
        }
        return;
    }
    main->addChildTransaction(
        KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
            request, controller, underLock));
}

} // namespace

std::shared_ptr<KSCorvidWorkspaceCoordinator>
KSCorvidWorkspaceCoordinator::make(const std::shared_ptr<KSMainWorkspace>& workspace,
                                   std::shared_ptr<KSCorvidScreenManager> screens) {
    return std::make_shared<KSCorvidWorkspaceCoordinator>(workspace, std::move(screens));
}

KSCorvidWorkspaceCoordinator::KSCorvidWorkspaceCoordinator(const std::shared_ptr<KSMainWorkspace>& workspace,
                                                           std::shared_ptr<KSCorvidScreenManager> screens)
    : _mainWorkspace(workspace), _screens(std::move(screens)) {}

// Without this the notification centre would keep the block registered after the coordinator is
// gone.
KSCorvidWorkspaceCoordinator::~KSCorvidWorkspaceCoordinator() {
    _stopObservingDeviceLockStateForEndApp();
}

bool KSCorvidWorkspaceCoordinator::isCorvidActive() const {
    return _screens && _screens->isCorvidActive();
}

std::shared_ptr<KSCorvidScreenController> KSCorvidWorkspaceCoordinator::_activeScreenController() const {
    return _screens ? _screens->activeScreenController() : nullptr;
}

std::shared_ptr<KSCorvidScreenController> KSCorvidWorkspaceCoordinator::currentScreenController() const {
    return _screens ? _screens->currentScreenController() : nullptr;
}

std::shared_ptr<KSAlertManager>
KSCorvidWorkspaceCoordinator::alertManagerOfScreen(const KSCorvidScreenController& screen) const {
    return screen.alertManager();
}

// False whenever a link is missing: no active car, or no policy for the application. The policy
// must allow display on the car's screen; the support that lacksSupportForApplication checks is a
// separate question.
bool KSCorvidWorkspaceCoordinator::showsApplication(const KSApplication& application) const {
    const auto car = _activeScreenController();
    const auto policy = car ? car->sessionConfiguration()->policyForApp(application) : nullptr;
    return policy && policy->canDisplayOnCarScreen();
}

// Looks at the current controller, not the active one, and answers true in doubt: with no car, no
// configuration, a vehicle that is not paired or no policy, the application counts as lacking
// support.
bool KSCorvidWorkspaceCoordinator::lacksSupportForApplication(const KSApplication& application) const {
    const auto car = currentScreenController();
    const auto configuration = car ? car->sessionConfiguration() : nullptr;
    if (!configuration || !configuration->isPairedVehicle()) {
        return true;
    }
    const auto policy = configuration->policyForApp(application);
    return !policy || !policy->isCarSupported();
}

std::shared_ptr<KSUIAnimationController> KSCorvidWorkspaceCoordinator::relaunchAnimationForApplication(
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    const auto car = _activeScreenController();
    const auto policy = car && application && application->application()
                            ? car->sessionConfiguration()->policyForApp(*application->application())
                            : nullptr;
    if (!policy || !policy->canDisplayOnCarScreen()) {
        return nullptr;
    }
    return std::make_shared<KSUICorvidStaticAnimationController>(application, car);
}

void KSCorvidWorkspaceCoordinator::activateAlert(
    const std::shared_ptr<KSFullScreenAlert>& workspaceAlert,
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    const auto alert = KSAlert::fromWorkspace(workspaceAlert);
    const auto workspace = _workspace();
    if (!workspace) {
        return;
    }
    const auto& manager = controller ? controller->alertManager() : nullptr;
    if (!manager) {
        KSLogCommon().error("Unable to activate corvid alert - no corvid alert manager: %@", alert);
        return;
    }
    // Activating the alert that is already active must not start a transaction from the alert to
    // itself.
    const auto active = manager->activeAlert();
    if (active == alert) {
        return;
    }
    if (const auto impersonated = alert->_impersonatesApplicationWithBundleID()) {
        if (const auto application =
                KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                    *impersonated)) {
            KSApplicationSetAlertImpersonatorForWorkspaceType(*application, alert, kKSWorkspaceTypeCorvid);
        }
    }
    const auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(alert));
        context.setTransitionIsAlertActivation(true);
        if (active) {
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(active));
        }
    });
    if (active) {
        workspace->setCurrentTransaction(std::make_shared<KSCorvidAlertToAlertWorkspaceTransaction>(request));
    } else {
        workspace->setCurrentTransaction(std::make_shared<KSCorvidAppToAlertWorkspaceTransaction>(request));
    }
}

// Takes one of three ways: an alert that is not active is simply dropped from the stack, an active
// one with others behind it gives way to the next, and the last one gives way to what the main
// display shows.
void KSCorvidWorkspaceCoordinator::deactivateAlert(
    const std::shared_ptr<KSFullScreenAlert>& workspaceAlert,
    const std::shared_ptr<KSCorvidScreenController>& controller) {
    const auto alert = KSAlert::fromWorkspace(workspaceAlert);
    const auto workspace = _workspace();
    if (!workspace) {
        return;
    }
    // Set before anything else, since transactionForAppActivationRequest reads it from the car's
    // alert to tell a dismissal from an application change. Without it, a car whose application
    // stays the same would count as unchanged and keep the alert.
    alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDismissalRequested);
    // Once its dismissal is asked for, the alert stands in for its application no more.
    if (const auto impersonated = alert->_impersonatesApplicationWithBundleID()) {
        // The entry is cleared only while it still names this alert, so that a newer alert
        // standing in for the same application keeps its place.
        if (const auto application =
                KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                    *impersonated);
            application &&
            KSApplicationAlertImpersonatorForWorkspaceType(*application, kKSWorkspaceTypeCorvid) == alert) {
            KSApplicationSetAlertImpersonatorForWorkspaceType(*application, nullptr, kKSWorkspaceTypeCorvid);
        }
    }
    const auto& manager = controller ? controller->alertManager() : nullptr;
    if (!manager) {
        return;
    }
    if (alert != manager->activeAlert()) {
        manager->deactivate(alert);
        return;
    }
    const auto alerts = manager->allAlerts();
    if (alerts.size() > 1) {
        // Example: with A active in the stack A, B, entry 1 is B, so the request activates B and
        // deactivates A. If entry 1 is the alert itself there is nothing to change to.
        const auto& next = alerts[1];
        if (next == alert) {
            return;
        }
        const auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(KSWorkspaceAlert::entityForAlert(next));
            context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(alert));
        });
        workspace->setCurrentTransaction(std::make_shared<KSCorvidAlertToAlertWorkspaceTransaction>(request));
        return;
    }
    // The car goes back to what the main display shows, through the usual selection.
    const auto front = KSWorkspaceFrontmostApplication();
    // No front application means the home screen, so the request is made without one and the
    // home-screen entity is put in the primary role below.
    const Request request = front ? workspace->createRequestForApplicationActivationOptions(
                                        KSWorkspaceApplication::entityForApplication(front), 0)
                                  : workspace->createRequestWithOptions(0);
    request->modifyApplicationContext([&front](KSWorkspaceApplicationTransitionContext& context) {
        if (!front) {
            context.setEntityForLayoutRole(std::make_shared<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        }
    });
    request->modifyAlertContext([&alert](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(alert));
    });
    if (const auto transaction = workspace->selectTransactionForAppActivationRequest(request)) {
        workspace->setCurrentTransaction(transaction);
    }
}

// Builds the main display's transaction and hangs the car's part on it as a child, so both screens
// change in one transaction. nullptr means there is no active car or no workspace. A change that
// starts on one screen can end an alert on the other, so the method first works out which side
// asked: dismissalRequested and fromCorvid mark the car's side.
std::shared_ptr<KSMainWorkspaceTransaction>
KSCorvidWorkspaceCoordinator::transactionForAppActivationRequest(const Request& request,
                                                                 bool canDeactivateAlerts) {
    const auto controller = _activeScreenController();
    const auto workspace = _workspace();
    if (!controller || !workspace) {
        return nullptr;
    }
    const auto& mainAlerts = *workspace->alertManager();
    const auto& context = request->applicationContext();
    const auto activating = context ? context->activatingApplication() : nullptr;
    const auto primary = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto front = KSWorkspaceFrontmostApplication();
    // The home screen stands in when nothing is frontmost, so that the comparison with the primary
    // entity below also works for going to and from home.
    const std::shared_ptr<KSWorkspaceEntity> frontEntity =
        front
            ? std::static_pointer_cast<KSWorkspaceEntity>(KSWorkspaceApplication::entityForApplication(front))
            : std::make_shared<KSWorkspaceHomeScreenEntity>();
    // Resolved here, before the request's alert to deactivate may be overwritten with the main
    // alert further down; afterwards a car alert named by the request could no longer be found
    // there.
    const auto carAlert = corvidAlertToDeactivate(*request, *controller);
    const bool dismissalRequested =
        carAlert && carAlert->boolForDeactivationSetting(kKSDeactivationSettingAlertDismissalRequested);
    const bool fromCorvid =
        activating && activating->boolForActivationSetting(kKSAppActivationSettingFromCorvid);
    // Example: A in front and A again as primary gives false, A in front and B as primary gives
    // true. A dismissal of the car's alert makes it true even for the same application; without
    // one, a request with no primary entity gives false.
    const bool carChanges =
        dismissalRequested || (primary && !KSWorkspaceEntitiesAreAnalogous(frontEntity, primary));

    const auto addAppToAppChild = [&](const std::shared_ptr<KSMainWorkspaceTransaction>& main,
                                      bool underLock) {
        main->addChildTransaction(
            KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
                request, controller, underLock));
        return main;
    };
    const auto addAlertChild = [&](const std::shared_ptr<KSMainWorkspaceTransaction>& main) {
        // When the car does not change, its alert stays up and the main transaction goes back
        // without a child.
        if (carChanges) {
            if (auto child = KSCorvidAlertToAppWorkspaceTransactionFactory::
                    newTransactionWithMainDisplayTransitionRequest(request, controller, carAlert)) {
                main->addChildTransaction(child);
            }
        }
        return main;
    };

    // On this path no alert is marked and the car's alert is not used; the car just follows the
    // application.
    if (!canDeactivateAlerts) {
        return addAppToAppChild(std::make_shared<KSAppToAppWorkspaceTransaction>(request), false);
    }
    const auto& alertContext = request->alertContext();
    // As on the car's side, a named alert counts only in the stack that holds it; a name that
    // belongs to the car falls back to the main display's active alert.
    const auto& named = alertContext ? alertContext->alertToDeactivate() : nullptr;
    std::shared_ptr<KSWorkspaceAlert> mainAlert =
        named && mainAlerts.containsAlert(named->alert())
            ? named
            : KSWorkspaceAlert::entityForAlert(mainAlerts.activeAlert());
    // A change asked for from the car also ends the main display's alert, once the application has
    // launched. A lock screen anywhere in the main stack, even beneath another alert, rules this
    // out.
    if (mainAlert && (dismissalRequested || fromCorvid) && !anyMainAlertIsLockScreen(mainAlerts)) {
        markToDeactivateAfterLaunch(*mainAlert, activating != nullptr);
    }
    // The other way round: a change from the main display that alters what is shown marks the
    // car's alert. Starts from the car and dismissals are left out here.
    if (carAlert && carChanges && !dismissalRequested && !fromCorvid) {
        markToDeactivateAfterLaunch(*carAlert, activating != nullptr);
    }
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    // Being locked is not enough: the activation runs beneath the lock screen only when the car
    // asked for it. With a main alert up, a request from the main side takes one of the ordinary
    // paths below even on a locked device.
    const bool underLock = lockScreen->isUILocked() && (dismissalRequested || fromCorvid);
    if (!mainAlert) {
        const auto main = std::make_shared<KSAppToAppWorkspaceTransaction>(request);
        return carAlert ? addAlertChild(main) : addAppToAppChild(main, false);
    }
    std::shared_ptr<KSMainWorkspaceTransaction> main;
    if (underLock) {
        main = std::make_shared<KSActivateAppUnderLockScreenWorkspaceTransaction>(
            request, lockScreen->lockScreenViewController());
    } else {
        // Replaces whatever alert the request named, which may have been the car's. The under-lock
        // branch above leaves the request as it was.
        request->modifyAlertContext([&mainAlert](KSWorkspaceAlertTransitionContext& alertContext) {
            alertContext.setAlertToDeactivate(mainAlert);
        });
        if (request->source() == KSActivationSource::LockScreen) {
            main = std::make_shared<KSLockScreenToAppsWorkspaceTransaction>(request);
        } else {
            main = std::make_shared<KSAlertToAppsWorkspaceTransaction>(request);
        }
    }
    return carAlert ? addAlertChild(main) : addAppToAppChild(main, underLock);
}

// The car follows only when the activated application is the one already frontmost, compared by
// bundle identifier. Example: A is frontmost; activating A gives the car its part, activating B
// adds nothing.
void KSCorvidWorkspaceCoordinator::addChildForActivationUnderMainScreenLock(
    const std::shared_ptr<KSMainWorkspaceTransaction>& main, const Request& request) {
    const auto controller = _activeScreenController();
    const auto& context = request->applicationContext();
    const auto activating = context ? context->activatingApplication() : nullptr;
    const auto front = KSWorkspaceFrontmostApplication();
    if (!controller || !activating || !activating->application() || !front ||
        activating->application()->bundleIdentifier() != front->bundleIdentifier()) {
        return;
    }
    addCarChild(main, request, controller, true);
}

// The contingency plan is run on the car's own layout, with the exited application given as the
// failed entity. Each step depends on the one before, so a missing controller, scene manager or
// layout ends as a null context and no child is added.
void KSCorvidWorkspaceCoordinator::addChildForAppExited(
    const std::shared_ptr<KSMainWorkspaceTransaction>& main,
    const std::shared_ptr<KSWorkspaceApplication>& application) {
    const auto controller = _activeScreenController();
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto manager =
        controller && coordinator ? coordinator->sceneManagerForDisplay(controller->dizDisplay()) : nullptr;
    const auto layout = manager ? manager->layoutController() : nullptr;
    const auto context =
        layout ? KSMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
                     *layout, {application})
               : nullptr;
    if (!context) {
        return;
    }
    const auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->setApplicationContext(context);
    main->addChildTransaction(std::make_shared<KSCorvidAppExitedWorkspaceTransaction>(request, application));
}

// With an alert on the car, or with a different application coming to the front, the car gets its
// part straight away. Otherwise the car's actual top display decides: A before and after with A on
// the car adds nothing, with B on the car addCarChild is called.
void KSCorvidWorkspaceCoordinator::addChildForReturnToLockScreen(
    const std::shared_ptr<KSMainWorkspaceTransaction>& main, const Request& request) {
    const auto controller = _activeScreenController();
    if (!controller) {
        return;
    }
    const auto& context = request->applicationContext();
    const auto previous =
        context ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
    const auto next = context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
    if (!(controller->alertManager() && controller->alertManager()->activeAlert()) &&
        KSWorkspaceEntitiesAreAnalogous(previous, next)) {
        // The same application stays in front: the car changes only when it
        // shows another application.
        const auto actual = std::dynamic_pointer_cast<KSApplication>(controller->actualTopDisplay());
        if (!actual ||
            KSWorkspaceEntitiesAreAnalogous(KSWorkspaceApplication::entityForApplication(actual), next)) {
            return;
        }
    }
    addCarChild(main, request, controller, true);
}

void KSCorvidWorkspaceCoordinator::workspaceDidFinishInitialization() {
    if (!_screens) {
        return;
    }
    _screens->addObserver(sharedFromThis<KSCorvidWorkspaceCoordinator>());
    // A car may have connected before the observer was added, so the change is replayed for a
    // controller that already exists.
    if (_screens->currentScreenController()) {
        corvidScreenManagerDidChangeCurrentController(_screens);
    }
}

// The manager still gives the outgoing controller here. The observer goes first, so the
// controller's later state changes do not queue a second disconnect; the request is made directly,
// not through _appendWorkspaceEvent.
void KSCorvidWorkspaceCoordinator::corvidScreenManagerWillChangeCurrentController(
    const std::shared_ptr<KSCorvidScreenManager>& manager) {
    const auto& controller = manager->currentScreenController();
    if (!controller) {
        return;
    }
    controller->removeObserver(this);
    if (const auto workspace = _workspace()) {
        requestCorvidTransition(workspace, controller, false);
    }
}

void KSCorvidWorkspaceCoordinator::corvidScreenManagerDidChangeCurrentController(
    const std::shared_ptr<KSCorvidScreenManager>& manager) {
    const auto& controller = manager->currentScreenController();
    if (!controller) {
        return;
    }
    controller->addObserver(sharedFromThis<KSCorvidWorkspaceCoordinator>());
    // A controller that began connecting before this observer was added would not report that
    // change again. Its state is replayed as a change from Invalid, which takes the connect branch
    // for Connecting.
    const auto state = controller->state();
    if (state == KSCorvidScreenControllerState::Connecting ||
        state == KSCorvidScreenControllerState::Active) {
        corvidScreenControllerDidChangeStateFromState(controller, KSCorvidScreenControllerState::Invalid);
    }
}

// Example: Invalid to Connecting queues the start fix-up and the connect transition; Connecting to
// Active queues nothing more; Active to Invalid, or Connecting to Invalid, queues the disconnect
// transition and the exit fix-up.
void KSCorvidWorkspaceCoordinator::corvidScreenControllerDidChangeStateFromState(
    const std::shared_ptr<KSCorvidScreenController>& controller,
    KSCorvidScreenControllerState previousState) {
    using State = KSCorvidScreenControllerState;
    const State state = controller->state();
    const auto configuration = controller->sessionConfiguration();
    if (state == State::Connecting) {
        // The start fix-up goes first, so that the restored application has been requested before
        // the connect transition is. Leaving the car turns the order round: the disconnect is
        // requested before the exit application.
        _appendWorkspaceEvent(kFixupStartAppEventName,
                              [controller, configuration](KSCorvidWorkspaceCoordinator& car) {
                                  car._fixUpStartAppForScreenController(controller, configuration);
                              });
        _appendTransitionEvent(kFixupActiveScreenControllerEventName, controller, true);
    } else if (previousState == State::Active ||
               (previousState == State::Connecting && state != State::Active)) {
        _appendTransitionEvent(kTeardownActiveScreenControllerEventName, controller, false);
        _appendWorkspaceEvent(kFixupExitAppEventName, [configuration](KSCorvidWorkspaceCoordinator& car) {
            car._fixUpExitAppForScreenController(configuration);
        });
    }
}

void KSCorvidWorkspaceCoordinator::_appendTransitionEvent(
    const char* name, const std::shared_ptr<KSCorvidScreenController>& controller, bool connect) {
    _appendWorkspaceEvent(name, [controller, connect](KSCorvidWorkspaceCoordinator& car) {
        if (const auto workspace = car._workspace()) {
            requestCorvidTransition(workspace, controller, connect);
        }
    });
}

void KSCorvidWorkspaceCoordinator::_appendWorkspaceEvent(
    const char* name, std::function<void(KSCorvidWorkspaceCoordinator&)> handler) {
    const auto workspace = _workspace();
    if (!workspace) {
        return;
    }
    // The event may run at once or wait in the queue. It holds the coordinator weakly and asks for
    // the workspace again when it runs, so an event that outlives either does nothing.
    const std::weak_ptr<KSCorvidWorkspaceCoordinator> weakSelf =
        sharedFromThis<KSCorvidWorkspaceCoordinator>();
    workspace->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(name, [weakSelf, handler = std::move(handler)] {
            const auto car = weakSelf.lock();
            if (car && car->_workspace()) {
                handler(*car);
            }
        }));
}

namespace {

// The application may run on the car, or plays through the car's now playing.
bool belongsInTheCar(const std::shared_ptr<KSCorvidSessionConfiguration>& configuration,
                     const std::shared_ptr<KSApplication>& application) {
    if (!application) {
        return false;
    }
    // The now-playing application belongs in the car even when the car has no support for it or
    // there is no configuration.
    const auto policy = configuration ? configuration->policyForApp(*application) : nullptr;
    return (policy && policy->isCarSupported()) || application->isNowPlayingApplication();
}

std::string described(const std::optional<std::string>& identifier) {
    return identifier.value_or("(null)");
}

} // namespace

// Runs when a car begins to connect. On a locked device it saves the front application as the one
// to return to and brings back the one saved at the last disconnect; on an unlocked device both
// stored identifiers are dropped. Example: A is in front and B is stored as start application, so
// A is saved as exit application and B is restored.
void KSCorvidWorkspaceCoordinator::_fixUpStartAppForScreenController(
    const std::shared_ptr<KSCorvidScreenController>& controller,
    const std::shared_ptr<KSCorvidSessionConfiguration>& configuration) {
    // The event may have waited while another controller became current; it then leaves before
    // touching the stored identifiers.
    if (!_screens || _screens->currentScreenController() != controller) {
        WKLogWorkspace().info("corvid fixup: do nothing because transaction is somehow out of date");
        return;
    }
    const auto defaults = KSShellServices::current().base().localDefaults()->roadlinkDefaults();
    // An exit application left from an earlier connection must not be restored, so it is cleared
    // before the lock state is looked at.
    defaults->setRoadlinkEndApplicationIdentifier(std::nullopt);
    if (KSShellServices::current().lock().lockScreenManager()->isUILocked()) {
        // Read before the start application is restored further down, as that can change what is
        // frontmost.
        const auto front = KSWorkspaceFrontmostApplication();
        const std::string exit = front ? front->bundleIdentifier() : std::string(kHomeScreenFixupIdentifier);
        defaults->setRoadlinkEndApplicationIdentifier(exit);
        WKLogWorkspace().info("corvid fixup: saving %{public}@ as exit app", exit);
        // One registration is kept at a time; a second would overwrite the member and leave the
        // first with no way to be removed.
        if (!_deviceLockStateObserver) {
            const std::weak_ptr<KSCorvidWorkspaceCoordinator> weakSelf =
                sharedFromThis<KSCorvidWorkspaceCoordinator>();
            _deviceLockStateObserver = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSDeviceLockStateChangedNotification), nullptr, nullptr,
                [weakSelf](const Notification& notification) {
                    const auto self = weakSelf.lock();
                    // A notice without the lock-state key counts as locked, because the default is
                    // true, and the exit application is kept.
                    if (!self ||
                        notification.userInfo()[std::string(kKSNotificationKeyDeviceLockState)].boolValue(
                            true)) {
                        return;
                    }
                    KSShellServices::current()
                        .base().localDefaults()
                        ->roadlinkDefaults()
                        ->setRoadlinkEndApplicationIdentifier(std::nullopt);
                    WKLogWorkspace().info("corvid fixup: removing end app for ui unlock");
                    self->_stopObservingDeviceLockStateForEndApp();
                });
        }
        const std::optional<std::string> start = defaults->roadlinkStartApplicationIdentifier();
        if (!_restoreUnderLockScreenFromFixup(start, "start app", [&configuration](const auto& application) {
                return belongsInTheCar(configuration, application);
            })) {
            WKLogWorkspace().info(
                "corvid fixup: ignoring %{public}@ from start app because it is not supported in corvid",
                described(start));
        }
    } else {
        WKLogWorkspace().info("corvid fixup: removing end app because not ui locked");
        WKLogWorkspace().info("corvid fixup: ignoring start app because not ui locked");
    }
    // Used up in both branches, so a stored start application is restored at most once; the exit
    // fix-up stores the next one.
    defaults->setRoadlinkStartApplicationIdentifier(std::nullopt);
}

// The start application is stored first, because restoring the exit application can change what is
// frontmost.
void KSCorvidWorkspaceCoordinator::_fixUpExitAppForScreenController(
    const std::shared_ptr<KSCorvidSessionConfiguration>& configuration) {
    const auto defaults = KSShellServices::current().base().localDefaults()->roadlinkDefaults();
    const auto front = KSWorkspaceFrontmostApplication();
    // Three cases: a front application that belongs in the car is stored, no front application
    // stores the home screen's identifier, and a front application that does not belong leaves the
    // value empty, which clears the stored one.
    std::optional<std::string> start;
    if (belongsInTheCar(configuration, front)) {
        start = front->bundleIdentifier();
    } else if (!front) {
        start = std::string(kHomeScreenFixupIdentifier);
    }
    defaults->setRoadlinkStartApplicationIdentifier(start);
    WKLogWorkspace().info("corvid fixup: saving start app as %{public}@", described(start));
    if (KSShellServices::current().lock().lockScreenManager()->isUILocked()) {
        const std::optional<std::string> end = defaults->roadlinkEndApplicationIdentifier();
        // Unlike the start application, this one need not be supported by the car: resolving to an
        // application is enough.
        if (!_restoreUnderLockScreenFromFixup(
                end, "exit app", [](const auto& application) { return application != nullptr; })) {
            WKLogWorkspace().info(
                "corvid fixup: not restoring %{public}@ from exit app because we couldn't resolve the app",
                described(end));
        }
    } else {
        WKLogWorkspace().info("corvid fixup: ignoring exit app because not ui locked");
    }
    // The identifier goes whether or not it was restored, which leaves nothing for an unlock to
    // remove, so the watch ends too.
    defaults->setRoadlinkEndApplicationIdentifier(std::nullopt);
    _stopObservingDeviceLockStateForEndApp();
}

// Gives true once the identifier is accepted, even if the workspace then selects no transaction;
// false means the application was refused or the workspace is gone. The callers log a false result
// as an application they could not use.
bool KSCorvidWorkspaceCoordinator::_restoreUnderLockScreenFromFixup(
    const std::optional<std::string>& identifier, std::string_view fixup,
    const std::function<bool(const std::shared_ptr<KSApplication>&)>& accepts) {
    const auto workspace = _workspace();
    if (!workspace) {
        return false;
    }
    // The home screen is no application, so it skips the lookup and the accepts test and reaches
    // the workspace as a null entity.
    const bool home = identifier == kHomeScreenFixupIdentifier;
    const auto application = home ? nullptr : workspace->applicationForIdentifier(identifier.value_or(""));
    if (!home && !accepts(application)) {
        return false;
    }
    WKLogWorkspace().info("corvid fixup: restoring %{public}@ from %s", *identifier, std::string(fixup));
    if (auto transaction = workspace->selectTransactionForAppActivationUnderMainScreenLock(
            application ? KSWorkspaceApplication::entityForApplication(application) : nullptr)) {
        workspace->setCurrentTransaction(transaction);
    }
    return true;
}

// The member is emptied before the removal, so a second call, as from the destructor after an exit
// fix-up, does nothing, and the next connection can register again.
void KSCorvidWorkspaceCoordinator::_stopObservingDeviceLockStateForEndApp() {
    if (const auto observer = std::exchange(_deviceLockStateObserver, nullptr)) {
        NotificationCenter::defaultCenter()->removeObserver(observer);
    }
}
