/*
 * Supplies the objects through which the workspace reaches the in-call alerts, the status bar and
 * the switcher. The three adapters keep no state: a call looks up the current shell services and
 * forwards to the manager or controller found there, or builds a new animation controller for the
 * request. KSInstallWorkspaceHosts hands them to the workspace, so it has to run before the
 * workspace relies on them.
 */
#include "core/KSWorkspaceHosts.h"

#include "alerts/KSAlert.h"
#include "base/KSShellServices.h"
#include "core/KSWorkspaceProviders.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSUIDismissSwitcherAnimationController.h"
#include "switcher/KSUIPresentSwitcherAnimationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSSwitcherTransitionAnimations.h"
#include "workspace/KSWorkspaceInCallAlerts.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"

#include <memory>
#include <utility>

namespace {

// The manager is fetched anew on each call and not kept, so a call reaches the one that the
// current services hold at that moment.
class KSShellWorkspaceInCallAlerts final : public KSWorkspaceInCallAlerts {
public:
    std::shared_ptr<KSFullScreenAlert> currentActiveInCallAlert() override {
        return KSShellServices::current().telephony().inCallAlertManager()->currentActiveInCallAlert();
    }

    void noteActivatedInCallAlert(std::shared_ptr<KSFullScreenAlert> alert) override {
        // The workspace passes the alert as a KSFullScreenAlert, so fromWorkspace turns it into
        // the KSAlert form before the manager gets it.
        KSShellServices::current().telephony().inCallAlertManager()->noteActivatedInCallAlert(
            KSAlert::fromWorkspace(alert));
    }

    void reactivateInCallAlertFromStatusBarTap() override {
        KSShellServices::current().telephony().inCallAlertManager()->reactivateAlertFromStatusBarTap();
    }

    void maybeLockUIAfterCallEnded() override {
        KSShellServices::current().telephony().inCallAlertManager()->maybeLockUIAfterCallEnded();
    }
};

class KSShellWorkspaceStatusBarUpdating final : public KSWorkspaceStatusBarUpdating {
public:
    void updateTimeEnabled() override { stateProvider().updateTimeEnabled(); }
    void crossfadeTimeEnabled(bool enabled, double duration) override {
        // The fixed true asks for the crossfade; enabled says only whether the time is shown at
        // its end.
        stateProvider().enableTimeCrossfadeCrossfadeDuration(enabled, true, duration);
    }
    void willTransitionToShell() override {
        KSShellServices::current().statusBar().appStatusBarManager()->willTransitionToKestrine();
    }
    void didTransitionFromShell() override {
        KSShellServices::current().statusBar().appStatusBarManager()->didTransitionFromKestrine();
    }

private:
    // Dereferences the provider without a check, so the status bar services must already have one.
    // The reference is used within the call and not stored.
    static KSMainStatusBarStateProvider& stateProvider() {
        return *KSShellServices::current().statusBar().mainStatusBarStateProvider();
    }
};

class KSShellSwitcherTransitionAnimations final : public KSSwitcherTransitionAnimations {
public:
    void setPreviousLayoutStateWithTopAlert(const std::shared_ptr<KSMainDisplayLayoutState>& layoutState,
                                            const std::shared_ptr<KSFullScreenAlert>& topAlert) override {
        // The layout state and the top alert are handed over in one call, the alert converted as
        // for the in-call manager.
        KSShellServices::current().switcher().mainSwitcherViewController()->_setPreviousLayoutStateWithTopAlert(
            layoutState, KSAlert::fromWorkspace(topAlert));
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
        // Decided by the object's class, so the animation built for a remote alert below is
        // recognised too. A null animation gives false.
        return std::dynamic_pointer_cast<KSUIDismissSwitcherAnimationController>(animation) != nullptr;
    }

    std::shared_ptr<KSUIAnimationController>
    dismissSwitcherAnimationForRemoteAlert(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override {
        // Built directly, with no second argument to give, instead of through
        // forLeavingTheSwitcher, which serves the ordinary dismissal.
        return std::make_shared<KSUIDismissSwitcherAnimationController>(request, nullptr, false);
    }

    // The result tells who deals with the completion: true means it was handed to the switcher,
    // false that it was dropped without being run, so the caller must carry on by itself.
    bool performDismissAnimationToDisplayItem(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                              const std::shared_ptr<const KSDisplayItem>& item,
                                              std::function<void()> completion) override {
        // Asks only for a switcher that already exists, since without one there is nothing on
        // screen to animate away.
        const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists();
        if (!switcher) {
            return false;
        }
        switcher->performDismissAnimationForTransitionRequestToDisplayItem(request, item, std::move(completion));
        return true;
    }
};

} // namespace

void KSInstallWorkspaceHosts() {
    // The hosts go to the workspace of the services that are current now, while the adapters ask
    // for the current services again on each call. If other services become current later, their
    // workspace needs its own installation.
    auto& workspace = KSShellServices::current().workspace();
    workspace.setWorkspaceInCallAlerts(std::make_shared<KSShellWorkspaceInCallAlerts>());
    workspace.setWorkspaceStatusBarUpdating(std::make_shared<KSShellWorkspaceStatusBarUpdating>());
    workspace.setSwitcherTransitionAnimations(std::make_shared<KSShellSwitcherTransitionAnimations>());
    // The main workspace's providers, from the features.
    workspace.setMainWorkspaceProvidersSource(std::make_shared<KSWorkspaceProviders>());
}
