#include "workspace/KSWorkspaceAlertFunctions.h"

#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutRole.h"
#include "workspace/KSAlertTransactionProvider.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

std::shared_ptr<KSFullScreenAlertManager> KSWorkspaceMainFullScreenAlertManager() {
    return KSShellServices::current().workspace().mainWorkspace()->fullScreenAlertManager();
}

std::shared_ptr<KSFullScreenAlert> KSWorkspaceActiveAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->fullScreenAlertManager()->activeFullScreenAlert() : nullptr;
}

bool KSWorkspaceHasStackedAlerts() {
    return KSWorkspaceMainFullScreenAlertManager()->hasStackedAlerts();
}

std::size_t KSWorkspaceAlertCount() {
    return KSWorkspaceMainFullScreenAlertManager()->allFullScreenAlerts().size();
}

bool KSWorkspaceContainsAlert(const std::shared_ptr<KSFullScreenAlert>& alert) {
    return alert == KSWorkspaceActiveAlert() || KSWorkspaceMainFullScreenAlertManager()->containsAlert(alert);
}

bool KSWorkspaceActivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert) {
    return KSWorkspaceActivateAlertWithValidator(alert, nullptr);
}

bool KSWorkspaceActivateAlertWithValidator(
    const std::shared_ptr<KSFullScreenAlert>& alert,
    std::function<bool(const std::shared_ptr<KSMainWorkspaceTransitionRequest>&)> validator) {
    KS_ASSERT_MAIN_THREAD();
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    if (!entity) {
        return false;
    }
    return KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0,
        [&](const KSMainWorkspace::Request& request) {
            request->setEventLabel("ActivateAlert = " + alert->className());
            request->modifyAlertContext([&entity](KSWorkspaceAlertTransitionContext& context) {
                context.setAlertToActivate(entity);
                context.setTransitionIsAlertActivation(true);
            });
            // The alert comes up over what is there; it waits for no application.
            request->modifyApplicationContext(
                [](KSWorkspaceApplicationTransitionContext& context) { context.setWaitsForSceneUpdates(false); });
        },
        [validator = std::move(validator)](const KSMainWorkspace::Request& request) {
            return !validator || validator(request);
        });
}

bool KSWorkspaceDeactivateAlert(const std::shared_ptr<KSFullScreenAlert>& alert) {
    KS_ASSERT_MAIN_THREAD();
    const auto entity = KSWorkspaceAlert::entityForAlert(alert);
    if (!entity) {
        return false;
    }
    entity->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDismissalRequested);
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("DeactivateAlert = " + alert->className());
    request->modifyAlertContext(
        [&entity](KSWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(entity); });
    // An in-call alert the user sent away with the home button, sliding off,
    // leaves the home screen behind it, with no side application.
    if (alert->matchesAnyInCallService() && alert->slidesOffAfterHomeButtonDismissal()) {
        request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                           KSLayoutRole::Side);
        });
    }
    // Only the top alert leaves through a transition, and it gives the screen
    // back to the alert beneath it (the lock screen, say) rather than taking
    // every alert down with it; a covered alert simply leaves the stack.
    return workspace->executeTransitionRequestWithValidator(request, [alert](const auto& request) {
        const auto manager = KSWorkspaceMainFullScreenAlertManager();
        if (manager->activeFullScreenAlert() != alert) {
            if (manager->containsAlert(alert)) {
                manager->deactivate(alert);
            }
            return false;
        }
        const auto alerts = manager->allFullScreenAlerts();
        if (alerts.size() >= 2) {
            const auto below = KSWorkspaceAlert::entityForAlert(alerts[1]);
            request->modifyAlertContext(
                [&below](KSWorkspaceAlertTransitionContext& context) { context.setAlertToActivate(below); });
        }
        return true;
    });
}

namespace {

bool launchInCallServiceObscured = false;

} // namespace

bool KSWorkspaceIsActivatingAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!workspace) {
        return false;
    }
    if (const auto& transaction = workspace->currentTransaction()) {
        const auto& alertTransactions = *workspace->providers().alertTransactions;
        const auto bringsAnAlertUp = [&alertTransactions](const std::shared_ptr<SWTransaction>& transaction) {
            return transaction && alertTransactions.bringsAnAlertUp(*transaction);
        };
        const auto children = transaction->childTransactions();
        if (bringsAnAlertUp(transaction) || std::ranges::any_of(children, bringsAnAlertUp)) {
            return true;
        }
    }
    return workspace->eventQueue()->hasEventWithPrefix("ActivateAlert");
}

void KSWorkspaceSetLaunchInCallServiceObscured(bool obscured) { launchInCallServiceObscured = obscured; }

bool KSWorkspaceLaunchInCallServiceObscured() { return launchInCallServiceObscured; }

bool KSWorkspaceIsActivatingLockAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace && workspace->alertManagerIsActivatingLockAlert();
}

TKInterfaceOrientation KSWorkspaceActiveAlertInterfaceOrientation() {
    const auto alert = KSWorkspaceActiveAlert();
    if (!alert || alert->isHostingAnApp()) {
        return TKInterfaceOrientation::Unknown;
    }
    return KSWorkspaceMainFullScreenAlertManager()->alertWindowInterfaceOrientation().value_or(
        TKInterfaceOrientation::Unknown);
}
