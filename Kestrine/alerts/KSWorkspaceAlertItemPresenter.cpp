/*
 * Builds the workspace's alert items, fills in their details and then hands them to the shell's
 * alert items controller; it also answers whether the presentation host has a modal alert up.
 */
#include "alerts/KSWorkspaceAlertItemPresenter.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSInsecureDrawingAlertItem.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "alerts/KSPixbookLaunchDeniedAlertItem.h"
#include "base/KSShellServices.h"
#include "workspace/KSPresentationHost.h"

namespace {

void activateForTheWorkspace(const std::shared_ptr<KSAlertItem>& item) {
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(item);
}

} // namespace

void KSWorkspaceAlertItemPresenter::activateInsecureDrawingNotice(const std::string& processName) {
    auto notice = std::make_shared<KSInsecureDrawingAlertItem>();
    notice->setProcessName(processName);
    activateForTheWorkspace(notice);
}

void KSWorkspaceAlertItemPresenter::activateRetiredPhotoApplicationNotice(bool offersMigration) {
    auto alert = std::make_shared<KSPixbookLaunchDeniedAlertItem>();
    alert->setOffersMigration(offersMigration);
    activateForTheWorkspace(alert);
}

bool KSWorkspaceAlertItemPresenter::isShowingModalAlert() const {
    // The host and its coordinator may each be missing. Either gap makes the answer false, so a
    // caller cannot tell "no modal alert" from "no host to show one".
    const auto& host = KSShellServices::current().workspace().presentationHost();
    const auto& modalAlerts = host ? host->modalAlertPresentationCoordinator() : nullptr;
    return modalAlerts && modalAlerts->isShowingModalAlert();
}
