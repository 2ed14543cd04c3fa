#include "alerts/KSMainScreenAlertWindowViewController.h"

#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSDeviceLockOutController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "toolkit/TKView.h"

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

bool KSMainScreenAlertWindowViewController::shouldAutorotate() const {
    const auto orientationLock = KSShellServices::current().backlight().orientationLockManagerIfExists();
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
