#include "core/KSWorkspaceHosts.h"

#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSMainStatusBarStateProvider.h"
#include "telephony/KSInCallAlertManager.h"
#include "workspace/KSWorkspaceStatusBarUpdating.h"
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

} // namespace

void KSInstallWorkspaceHosts() {
    KSWorkspaceInCallAlerts::setShared(std::make_shared<KSShellWorkspaceInCallAlerts>());
    KSWorkspaceStatusBarUpdating::setShared(std::make_shared<KSShellWorkspaceStatusBarUpdating>());
}
