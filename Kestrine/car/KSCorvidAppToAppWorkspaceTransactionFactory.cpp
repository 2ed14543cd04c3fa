/*
 * Builds the car transaction that accompanies an application switch on the main display, with one
 * factory for a car showing an application or launcher and one for a car showing an alert. Both
 * translate the main target into what the car should show, put it in a car request, add the alerts
 * to dismiss or present, and pick the transaction class from whether an alert impersonates the
 * outgoing or incoming application. The main request must be finalized first, because its contexts
 * are read here. The alert factory can return nullptr when the car needs no change.
 */
#include "car/KSCorvidAppToAppWorkspaceTransactionFactory.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationAlertImpersonation.h"
#include "applications/KSDeactivationSettings.h"
#include "car/KSCorvidAlertToAppWorkspaceTransaction.h"
#include "car/KSCorvidAlertToImpersonatedAppWorkspaceTransaction.h"
#include "car/KSCorvidAppToAppWorkspaceTransaction.h"
#include "car/KSCorvidAppToImpersonatedAppWorkspaceTransaction.h"
#include "car/KSCorvidImpersonatedAppToAppWorkspaceTransaction.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidWorkspaceNowPlayingEntity.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

void assertArguments(const std::shared_ptr<KSWorkspaceTransitionRequest>& mainRequest,
                     const std::shared_ptr<KSCorvidScreenController>& controller) {
    KS_ASSERT(mainRequest && mainRequest->isFinalized(),
              "Corvid transactions require a finalized main display transaction");
    KS_ASSERT(controller, "Invalid parameter not satisfying: corvidScreenController");
}

// Gives nullptr when the main display has no primary application, which the car mapping below
// turns into the home screen.
std::shared_ptr<KSWorkspaceApplication> targetOf(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    return context ? context->applicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
}

// Finds the alert that stands in for this application on the car; nullptr means there is none or
// the entity has no application record.
std::shared_ptr<KSAlert> impersonatorOf(const std::shared_ptr<KSWorkspaceApplication>& entity) {
    return entity && entity->application() ? KSApplicationAlertImpersonatorForWorkspaceType(
                                                 *entity->application(), kKSWorkspaceTypeCorvid)
                                           : nullptr;
}

// Fills only the primary role. The callers add the alerts afterwards, before a transaction is
// created from the request.
std::shared_ptr<KSCorvidWorkspaceTransitionRequest>
carRequest(const std::shared_ptr<KSCorvidScreenController>& controller,
           const std::shared_ptr<KSWorkspaceEntity>& primary) {
    auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->modifyApplicationContext([&primary](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(primary, KSLayoutRole::Primary);
    });
    return request;
}

void logTransaction(const KSWorkspaceTransaction& transaction, const KSWorkspaceTransitionRequest& request) {
    WKLogWorkspace().info("[Corvid] Running %@ for transition request: %@", transaction.description(),
                          request.description());
}

} // namespace

// Being able to display on the car is tested first, so such an application appears itself even if
// it is also marked as now playing. One that cannot, but launches through the music service,
// becomes a now playing entity; one with neither property leaves the car on its home screen.
std::shared_ptr<KSWorkspaceEntity>
KSCorvidAppToAppWorkspaceTransactionFactory::corvidEntityForMainDisplayTransitionRequest(
    const KSWorkspaceTransitionRequest& mainRequest, const KSCorvidScreenController& controller) {
    const auto target = targetOf(mainRequest);
    const auto application = target ? target->application() : nullptr;
    if (!application) {
        return std::make_shared<KSWorkspaceHomeScreenEntity>();
    }
    const auto policy = controller.sessionConfiguration()->policyForApp(*application);
    if (policy && policy->canDisplayOnCarScreen()) {
        // The car request gets its own copy instead of sharing the main request's entity.
        return target->copy();
    }
    // The now playing setting counts on either the application or this activation's entity, and a
    // missing policy does not rule it out.
    if ((policy && policy->launchUsingMusicUIService()) ||
        application->boolForActivationSetting(kKSAppActivationSettingAsNowPlaying) ||
        target->boolForActivationSetting(kKSAppActivationSettingAsNowPlaying)) {
        return KSCorvidWorkspaceNowPlayingEntity::entityForApplication(target);
    }
    return std::make_shared<KSWorkspaceHomeScreenEntity>();
}

std::shared_ptr<KSCorvidAppToAppWorkspaceTransaction>
KSCorvidAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& mainRequest,
    const std::shared_ptr<KSCorvidScreenController>& controller, bool underLock) {
    assertArguments(mainRequest, controller);
    const auto& context = mainRequest->applicationContext();
    const auto previous =
        context ? context->previousApplicationForLayoutRole(KSLayoutRole::Primary) : nullptr;
    // An impersonating alert may exist without being on screen. It counts as being left only if it
    // is the car's active alert, so otherwise nothing is set to deactivate.
    const auto outgoing = impersonatorOf(previous);
    const auto& carAlerts = controller->alertManager();
    const bool leavingImpersonated = outgoing && carAlerts && carAlerts->activeAlert() == outgoing;
    const auto incoming = impersonatorOf(targetOf(*mainRequest));
    // No transaction class here covers both at once: if A's alert is active on the car and B also
    // has an impersonator, the assertion fails.
    KS_ASSERT(!(leavingImpersonated && incoming),
              "Going from an impersonated app and an impersonated app is unsupported at this time.");

    const auto request =
        carRequest(controller, corvidEntityForMainDisplayTransitionRequest(*mainRequest, *controller));
    // Given the assertion above, at most one of the two alerts is set, and neither is for a plain
    // application switch.
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& alertContext) {
        if (leavingImpersonated) {
            alertContext.setAlertToDeactivate(KSWorkspaceAlert::entityForAlert(outgoing));
        }
        if (incoming) {
            alertContext.setAlertToActivate(KSWorkspaceAlert::entityForAlert(incoming));
            alertContext.setTransitionIsAlertActivation(true);
        }
    });
    std::shared_ptr<KSCorvidAppToAppWorkspaceTransaction> transaction;
    if (leavingImpersonated) {
        transaction = std::make_shared<KSCorvidImpersonatedAppToAppWorkspaceTransaction>(request);
    } else if (incoming) {
        transaction = std::make_shared<KSCorvidAppToImpersonatedAppWorkspaceTransaction>(request);
    } else {
        transaction = std::make_shared<KSCorvidAppToAppWorkspaceTransaction>(request);
    }
    // Called on whichever class was chosen and before the caller can run it. The base version does
    // nothing, so only overriding subclasses use the lock state.
    transaction->noteWillActivateApplicationOnMainScreenUnderLock(
        context ? context->activatingApplication() : nullptr, underLock);
    logTransaction(*transaction, *request);
    return transaction;
}

// A nullptr result means that no car transaction is to run, so callers must check for it.
std::shared_ptr<KSCorvidToAppWorkspaceTransaction>
KSCorvidAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& mainRequest,
    const std::shared_ptr<KSCorvidScreenController>& controller,
    const std::shared_ptr<KSWorkspaceAlert>& alert) {
    assertArguments(mainRequest, controller);
    KS_ASSERT(alert, "Invalid parameter not satisfying: alert");
    const auto target = targetOf(*mainRequest);
    const auto impersonated =
        alert->alert() ? alert->alert()->impersonatedApplicationBundleID() : std::nullopt;
    const auto incoming = impersonatorOf(target);
    // True when the alert impersonates the very application that is coming to the front, judged by
    // bundle identifier.
    const bool same = impersonated && target && target->application() &&
                      *impersonated == target->application()->bundleIdentifier();
    // An alert for A followed by an impersonated B fails here; an alert for A followed by A itself
    // passes, because both sides are the same application.
    KS_ASSERT(!(!same && impersonated && incoming),
              "Going from an impersonated app to an impersonated app is unsupported at this time.");
    if (impersonated && same &&
        !alert->boolForDeactivationSetting(kKSDeactivationSettingAlertDismissalRequested)) {
        // The car alert already stands for the application coming to the front;
        // one whose dismissal was asked for goes all the same.
        return nullptr;
    }
    const auto request = carRequest(
        controller, KSCorvidAppToAppWorkspaceTransactionFactory::corvidEntityForMainDisplayTransitionRequest(
                        *mainRequest, *controller));
    // The current alert is always set to deactivate, and an incoming impersonator is added beside
    // it.
    request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& alertContext) {
        alertContext.setAlertToDeactivate(std::static_pointer_cast<KSWorkspaceAlert>(alert->copy()));
        if (incoming) {
            alertContext.setAlertToActivate(KSWorkspaceAlert::entityForAlert(incoming));
            alertContext.setTransitionIsAlertActivation(true);
        }
    });
    std::shared_ptr<KSCorvidToAppWorkspaceTransaction> transaction;
    // Impersonation by the outgoing alert is tested first, and both conditions can hold. If A's
    // alert was asked to dismiss while A comes forward and still has an impersonator, the request
    // carries both alerts and this first class is used.
    if (impersonated) {
        transaction = std::make_shared<KSCorvidImpersonatedAppToAppWorkspaceTransaction>(request);
    } else if (incoming) {
        transaction = std::make_shared<KSCorvidAlertToImpersonatedAppWorkspaceTransaction>(request);
    } else {
        transaction = std::make_shared<KSCorvidAlertToAppWorkspaceTransaction>(request);
    }
    logTransaction(*transaction, *request);
    return transaction;
}
