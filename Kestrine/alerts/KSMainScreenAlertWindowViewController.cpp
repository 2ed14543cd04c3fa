#include "alerts/KSMainScreenAlertWindowViewController.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSBacklightServices.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSDeviceLockOutController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "toolkit/TKView.h"

namespace {

// The screen's light and the orientation lock, as the shell registered them.
KSBacklightServices& backlight() { return KSShellServices::current().backlight(); }

} // namespace

bool KSMainScreenAlertWindowViewController::alertWindowCanAnimateInAlert(
    const KSAlertWindow& window, const std::shared_ptr<KSAlert>& alert) const {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = host ? host->lockOutController() : nullptr;
    if (lockOut && lockOut->isLockedOut()) {
        // Only the shell library's own full-screen alerts animate in over a locked-out device.
        return alert && alert->isKindOf<KSUIFullscreenAlertAdapter>();
    }
    return KSAlertWindowViewController::alertWindowCanAnimateInAlert(window, alert);
}

void KSMainScreenAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(
    const std::shared_ptr<KSAlert>& controller, const TransitionBlock& block) {
    const auto light = backlight().backlightControllerIfExists();
    const auto remote = controller && controller->isRemote() ? std::dynamic_pointer_cast<KSRemoteAlertAdapter>(controller)
                                                             : nullptr;
    if (light && light->isPendingScreenUnblankAfterCACommit() && remote) {
        remote->synchronizeAnimationsInActions(block);
        return;
    }
    KSAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(controller, block);
}

bool KSMainScreenAlertWindowViewController::shouldAutorotate() const {
    const auto orientationLock = backlight().orientationLockManagerIfExists();
    if (orientationLock && orientationLock->lockOverrideEnabled()) {
        return false;
    }
    return KSAlertWindowViewController::shouldAutorotate();
}

void KSMainScreenAlertWindowViewController::didRotateFromInterfaceOrientation(
    TKInterfaceOrientation fromOrientation) {
    KSAlertWindowViewController::didRotateFromInterfaceOrientation(fromOrientation);
    const auto home = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (home && home->contentView()) {
        home->contentView()->setHidden(false);
    }
}
