#include "testing/KSCorvidAlertRecipe.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSTestCorvidAlert.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

void KSCorvidAlertRecipe::handleVolumeIncrease() {
    const auto manager = KSShellServices::current().car().corvidScreenManager();
    const auto controller = manager ? manager->currentScreenController() : nullptr;
    if (!controller || _alert) {
        return;
    }
    _alert = std::make_shared<KSTestCorvidAlert>();
    KSWorkspaceActivateCorvidAlert(_alert, controller);
}

void KSCorvidAlertRecipe::handleVolumeDecrease() {
    if (const auto alert = std::exchange(_alert, nullptr)) {
        alert->dismissAlert();
    }
}
