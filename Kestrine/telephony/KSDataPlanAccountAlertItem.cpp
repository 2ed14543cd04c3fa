/*
 * Offers a choice between putting the account page off and opening it in the application that
 * handles data activation. The buttons exist only while the device can be used without a passcode,
 * and they reach the item through weak references.
 */
#include "telephony/KSDataPlanAccountAlertItem.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceFunctions.h"

void KSDataPlanAccountAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                    bool requirePasscodeForActions) {
    KSDataPlanAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    // The base class has already been configured by now, so a locked device still gets the alert,
    // just without these two buttons.
    if (locked || requirePasscodeForActions) {
        return;
    }
    const std::weak_ptr<KSDataPlanAccountAlertItem> weakSelf = sharedFromThis<KSDataPlanAccountAlertItem>();
    _addButton(laterButtonTitle(), [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->notNow();
        }
    });
    _addButton(nowButtonTitle(), [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->takeAction();
        }
    });
}

void KSDataPlanAccountAlertItem::takeAction() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    // Both the application controller and the activation application may be absent; in either case
    // nothing is launched.
    const auto application = applications ? applications->dataActivationApplication() : nullptr;
    if (!application) {
        return;
    }
    // Passes the account URL along with a launch marked as background in both its source and its
    // flag.
    KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(),
                       .source = KSLaunchSource::Background,
                       .url = _accountURL,
                       .background = true});
}

std::string KSDataPlanAccountAlertItem::laterButtonTitle() const {
    return KSIconLocalizedString("DATA_PLAN_LATER");
}

std::string KSDataPlanAccountAlertItem::nowButtonTitle() const {
    return KSIconLocalizedString("DATA_PLAN_NOW");
}
