/*
 * Makes a car alert the car's top display and, where the car has an alert manager, activates it
 * there through a child transaction. The constructor settles which alert comes up and which
 * application lies under it; beginning the transaction then works out whether that application
 * counts as the launcher, sets the display and starts the base.
 */
#include "workspace/KSCorvidAppToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSWorkspaceAlert.h"
#include "alerts/KSWorkspaceAlertTransitionContext.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSAlertChangeTransaction.h"
#include "workspace/KSCorvidWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>

namespace {

constexpr double kOverLauncherDuration = 0.25;

} // namespace

KSCorvidAppToAlertWorkspaceTransaction::KSCorvidAppToAlertWorkspaceTransaction(
    std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request)
    : KSCorvidWorkspaceTransaction(request) {
    const auto& context = transitionRequest()->alertContext();
    _activatingAlert = context ? context->alertToActivate() : nullptr;
    KS_ASSERT(_activatingAlert && _activatingAlert->alert(), "No Corvid alert to activate");
    // Without a car alert manager there is no active alert to compare with, so the check passes.
    KS_ASSERT(!corvidScreenAlertManager() || corvidScreenAlertManager()->activeAlert() != _activatingAlert->alert(),
              "Don't activate already active Corvid alert");
    // Taken at construction, so a later change of the frontmost application is not seen. None in
    // front leaves it null, which stands for the launcher.
    if (const auto front = KSWorkspaceFrontmostApplication()) {
        _topApplication = KSWorkspaceApplication::entityForApplication(front);
    }
}

void KSCorvidAppToAlertWorkspaceTransaction::_begin() {
    const auto policy = _topApplication ? corvidScreenController()->sessionConfiguration()->policyForApp(
                                              *_topApplication->application())
                                        : nullptr;
    // True without a front application, without a policy for it, or when the policy keeps it off
    // the car's screen.
    _fromCorvidLauncher = !policy || !policy->canDisplayOnCarScreen();
    const bool trigger = _activatingAlert->boolForActivationSetting(kKSAppActivationSettingFromCorvid);
    const auto alert = _activatingAlert->alert();
    // The car's own zoom of the application under the alert is not part of
    // the shell yet: an application on the car gives way as the launcher does.
    const bool animated = _activatingAlert->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension);
    // Without the animation setting the factory is null; with it the change gets a duration of
    // 0.25.
    corvidScreenController()->setEffectiveTopDisplay(
        alert, trigger, animated ? SWUIAnimationFactory::factoryWithDuration(kOverLauncherDuration) : nullptr);
    if (corvidScreenAlertManager()) {
        // Added before the base begins below.
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(corvidScreenAlertManager(), alert));
    }
    TKWindow::synchronizeDrawing();
    KSCorvidWorkspaceTransaction::_begin();
}

// Names the launcher only when no application was in front. An application that cannot show on the
// car is still named here, though isFromCorvidLauncher() is true for it once the transaction has
// begun.
std::string KSCorvidAppToAlertWorkspaceTransaction::debugDescription() const {
    return fmt::format("{}\n\tfromApp = {}\n\ttoCorvidAlert = {}", description(),
                       _topApplication ? _topApplication->description() : "CorvidLauncher",
                       _activatingAlert->description());
}
