#include "workspace/KSWorkspaceAlertFunctions.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "applications/KSDeactivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "welkin/WKWorkspaceEventQueue.h"

std::shared_ptr<KSAlertManager> KSWorkspaceMainAlertManager() {
    return KSMainWorkspace::sharedInstance()->alertManager();
}

std::shared_ptr<KSAlert> KSWorkspaceActiveAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    return workspace ? workspace->alertManager()->activeAlert() : nullptr;
}

bool KSWorkspaceHasStackedAlerts() {
    return KSWorkspaceMainAlertManager()->hasStackedAlerts();
}

std::size_t KSWorkspaceAlertCount() {
    return KSWorkspaceMainAlertManager()->allAlerts().size();
}

bool KSWorkspaceContainsAlert(const std::shared_ptr<KSAlert>& alert) {
    return alert == KSWorkspaceActiveAlert() || KSWorkspaceMainAlertManager()->containsAlert(alert);
}

bool KSWorkspaceActivateAlert(const std::shared_ptr<KSAlert>& alert) {
    KS_ASSERT_MAIN_THREAD();
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    if (!entity) {
        return false;
    }
    const auto workspace = KSMainWorkspace::sharedInstance();
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("ActivateAlert = " + alert->className());
    request->modifyAlertContext([&entity](KSWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(entity);
        context.setTransitionIsAlertActivation(true);
    });
    return workspace->executeTransitionRequest(request);
}

bool KSWorkspaceDeactivateAlert(const std::shared_ptr<KSAlert>& alert) {
    KS_ASSERT_MAIN_THREAD();
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    if (!entity) {
        return false;
    }
    entity->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDismissalRequested);
    const auto workspace = KSMainWorkspace::sharedInstance();
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("DeactivateAlert = " + alert->className());
    request->modifyAlertContext(
        [&entity](KSWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(entity); });
    // Only the top alert leaves through a transition, and it gives the screen
    // back to the alert beneath it (the lock screen, say) rather than taking
    // every alert down with it; a covered alert simply leaves the stack.
    return workspace->executeTransitionRequestWithValidator(request, [alert](const auto& request) {
        const auto manager = KSWorkspaceMainAlertManager();
        if (manager->activeAlert() != alert) {
            if (manager->containsAlert(alert)) {
                manager->deactivate(alert);
            }
            return false;
        }
        const auto alerts = manager->allAlerts();
        if (alerts.size() >= 2) {
            const auto below = KSWorkspaceAlert::entityForAlert(alerts[1]);
            request->modifyAlertContext(
                [&below](KSWorkspaceAlertTransitionContext& context) { context.setAlertToActivate(below); });
        }
        return true;
    });
}

bool KSWorkspaceIsActivatingAlert() {
    KS_ASSERT_MAIN_THREAD();
    // The alert transactions are not made yet; an activation shows only as
    // its event on the queue.
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    return workspace && workspace->eventQueue()->hasEventWithPrefix("ActivateAlert");
}

bool KSWorkspaceIsActivatingLockAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    return workspace && workspace->alertManagerIsActivatingLockAlert();
}

TKInterfaceOrientation KSWorkspaceActiveAlertInterfaceOrientation() {
    const auto alert = KSWorkspaceActiveAlert();
    if (!alert || alert->isHostingAnApp()) {
        return TKInterfaceOrientation::Unknown;
    }
    const auto& window = KSWorkspaceMainAlertManager()->alertWindow();
    return window ? window->interfaceOrientation() : TKInterfaceOrientation::Unknown;
}
