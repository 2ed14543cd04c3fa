#include "core/KSPowerDownAlert.h"

#include "base/KSShellServices.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "hardware/KSPowerDownController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationBannerDestination.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "kestrinefoundation/KSBootDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <utility>

void KSPowerDownAlert::showPowerDownAlert() {
    if (const auto& dispatcher = _application.notificationDispatcher()) {
        if (const auto banners = dispatcher->bannerDestination()) {
            banners->_dismissPresentedBannerAnimated(true);
        }
    }
    _powerDownController = KSPowerDownController::powerDownController();
    _powerDownController->setDelegate(
        std::shared_ptr<KSPowerDownControllerDelegate>(_application.sharedFromThis<Kestrine>(), this));
    _powerDownController->orderFront();
}

bool KSPowerDownAlert::isPowerDownAlertFrontmost() const {
    return std::dynamic_pointer_cast<KSPowerDownController>(KSWorkspaceActiveAlert()) != nullptr;
}

void KSPowerDownAlert::dismissPowerDownAlertWithCompletionHandler(const std::function<void()>& completion) {
    if (const auto controller = std::exchange(_powerDownController, nullptr)) {
        controller->orderOutWithCompletion(nullptr);
    }
    if (completion) {
        completion();
    }
}

void KSPowerDownAlert::powerDownRequested(const std::shared_ptr<KSPowerDownController>& /*controller*/) {
    KSShellServices::current().base().localDefaults()->bootDefaults()->setComingFromUserPowerDown(true);
    _application.restartManager()->shutdownForReason("Powerdown UI");
}

void KSPowerDownAlert::powerDownCanceled(const std::shared_ptr<KSPowerDownController>& controller) {
    if (controller == _powerDownController) {
        dismissPowerDownAlertWithCompletionHandler(nullptr);
    }
}
