/*
 * Each override here checks for one special condition of the shell and otherwise falls back to the
 * base class, so ordinary alerts keep the base behaviour. The conditions come from two places: the
 * current shell services, looked up on each call, and the backlight provider, locked from a weak
 * pointer on each call. No result is cached, so a change in either shows at the next call.
 */
#include "alerts/KSMainScreenAlertWindowViewController.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSDeviceLockOutController.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSDeviceAccessHost.h"

#include "toolkit/TKView.h"

KSMainScreenAlertWindowViewController::KSMainScreenAlertWindowViewController(
    std::shared_ptr<TKScreen> screen, std::weak_ptr<KSBacklightWorkspaceProvider> backlight)
    : KSAlertWindowViewController(std::move(screen)), _backlight(std::move(backlight)) {}

bool KSMainScreenAlertWindowViewController::alertWindowCanAnimateInAlert(
    const KSAlertWindow& window, const std::shared_ptr<KSAlert>& alert) const {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // A missing host gives a null controller, which counts as not locked out and leaves the
    // decision to the base class.
    const auto lockOut = host ? host->lockOutController() : nullptr;
    if (lockOut && lockOut->isLockedOut()) {
        // Only the shell library's own full-screen alerts animate in over a locked-out device.
        return alert && alert->isKindOf<KSUIFullscreenAlertAdapter>();
    }
    return KSAlertWindowViewController::alertWindowCanAnimateInAlert(window, alert);
}

void KSMainScreenAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(
    const std::shared_ptr<KSAlert>& controller, const TransitionBlock& block) {
    const auto light = _backlight.lock();
    // The cast is tried just for alerts that call themselves remote. A null or local alert leaves
    // this null and takes the ordinary path below.
    const auto remote = controller && controller->isRemote() ? std::dynamic_pointer_cast<KSRemoteAlertAdapter>(controller)
                                                             : nullptr;
    if (light && light->isPendingScreenUnblankAfterCACommit() && remote) {
        // The block is handed to the adapter instead of the base class, so the early return keeps
        // it from being passed on twice.
        remote->synchronizeAnimationsInActions(block);
        return;
    }
    KSAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(controller, block);
}

bool KSMainScreenAlertWindowViewController::shouldAutorotate() const {
    const auto backlight = _backlight.lock();
    if (backlight && backlight->orientationLockOverrideEnabled()) {
        return false;
    }
    return KSAlertWindowViewController::shouldAutorotate();
}

void KSMainScreenAlertWindowViewController::didRotateFromInterfaceOrientation(
    TKInterfaceOrientation fromOrientation) {
    KSAlertWindowViewController::didRotateFromInterfaceOrientation(fromOrientation);
    // The lookup does not ask for a controller to be made, so a rotation before the home screen
    // exists changes nothing here.
    const auto home = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (home && home->contentView()) {
        home->contentView()->setHidden(false);
    }
}
