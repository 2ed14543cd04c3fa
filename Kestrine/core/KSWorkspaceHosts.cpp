#include "core/KSWorkspaceHosts.h"

#include "scenes/KSMainDisplayLayoutState.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "switcher/KSUIPresentSwitcherAnimationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"
#include "workspace/KSSwitcherTransitionAnimations.h"
#include "workspace/KSWorkspaceInCallAlerts.h"

#include <memory>
#include <utility>

namespace {

class KSShellWorkspaceInCallAlerts final : public KSWorkspaceInCallAlerts {
public:
    std::shared_ptr<KSAlert> currentActiveInCallAlert() override {
        return KSInCallAlertManager::sharedInstance()->currentActiveInCallAlert();
    }

    void noteActivatedInCallAlert(std::shared_ptr<KSAlert> alert) override {
        KSInCallAlertManager::sharedInstance()->noteActivatedInCallAlert(std::move(alert));
    }

    void reactivateInCallAlertFromStatusBarTap() override {
        KSInCallAlertManager::sharedInstance()->reactivateAlertFromStatusBarTap();
    }

    void maybeLockUIAfterCallEnded() override { KSInCallAlertManager::sharedInstance()->maybeLockUIAfterCallEnded(); }
};

class KSShellWorkspaceStatusBarUpdating final : public KSWorkspaceStatusBarUpdating {
public:
    void updateTimeEnabled() override { KSMainStatusBarStateProvider::sharedInstance()->updateTimeEnabled(); }
    void willTransitionToShell() override { KSAppStatusBarManager::sharedInstance()->_willTransitionToKestrine(); }
    void didTransitionFromShell() override { KSAppStatusBarManager::sharedInstance()->_didTransitionFromKestrine(); }
};

class KSShellSwitcherTransitionAnimations final : public KSSwitcherTransitionAnimations {
public:
    void setPreviousLayoutStateWithTopAlert(const std::shared_ptr<KSMainDisplayLayoutState>& layoutState,
                                            const std::shared_ptr<KSAlert>& topAlert) override {
        KSMainSwitcherViewController::sharedInstance()->_setPreviousLayoutStateWithTopAlert(layoutState, topAlert);
    }

    std::shared_ptr<KSUIAnimationController>
    presentSwitcherAnimation(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override {
        return std::make_shared<KSUIPresentSwitcherAnimationController>(request, false);
    }

    std::shared_ptr<KSUIAnimationController>
    dismissSwitcherAnimation(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override {
        return KSUIDismissSwitcherAnimationController::forLeavingTheSwitcher(request);
    }

    bool isDismissSwitcherAnimation(const std::shared_ptr<KSUIAnimationController>& animation) override {
        return std::dynamic_pointer_cast<KSUIDismissSwitcherAnimationController>(animation) != nullptr;
    }
};

} // namespace

void KSInstallWorkspaceHosts() {
    KSWorkspaceInCallAlerts::setShared(std::make_shared<KSShellWorkspaceInCallAlerts>());
    KSWorkspaceStatusBarUpdating::setShared(std::make_shared<KSShellWorkspaceStatusBarUpdating>());
    KSSwitcherTransitionAnimations::setShared(std::make_shared<KSShellSwitcherTransitionAnimations>());
}
