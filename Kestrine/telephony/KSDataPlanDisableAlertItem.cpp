#include "telephony/KSDataPlanDisableAlertItem.h"

#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceFunctions.h"

std::string KSDataPlanDisableAlertItem::alertTitle() const {
    return KSIconLocalizedString("DATA_PLAN_DISABLE_TITLE");
}

std::string KSDataPlanDisableAlertItem::alertMessage() const {
    return KSIconLocalizedString("DATA_PLAN_DISABLE_BODY");
}

void KSDataPlanDisableAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                    bool requirePasscodeForActions) {
    KSDataPlanAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (locked || requirePasscodeForActions) {
        return;
    }
    _addButton(KSIconLocalizedString("OK"), nullptr);
    const std::weak_ptr<KSDataPlanDisableAlertItem> weakSelf = sharedFromThis<KSDataPlanDisableAlertItem>();
    _addButton(KSIconLocalizedString("SETTINGS"), [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->showSettings();
        }
    });
}

void KSDataPlanDisableAlertItem::showSettings() {
    KSWorkspaceOpenURL(kMobileDataSettingsURL, KSLaunchSource::Alert, false, {});
}
