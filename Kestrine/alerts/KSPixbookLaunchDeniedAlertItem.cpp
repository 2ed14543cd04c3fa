#include "alerts/KSPixbookLaunchDeniedAlertItem.h"

#include "alerts/KSAlertController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSURLOpeningHost.h"

std::string KSPixbookLaunchDeniedAlertItem::alertTitle() const {
    return KSIconLocalizedString(_offersMigration ? "PIXBOOK_LAUNCH_ALERT_TITLE_PREMIGRATION"
                                                  : "PIXBOOK_LAUNCH_ALERT_TITLE_POSTMIGRATION");
}

std::string KSPixbookLaunchDeniedAlertItem::alertMessage() const {
    return KSIconLocalizedString(_offersMigration ? "PIXBOOK_LAUNCH_ALERT_MESSAGE_PREMIGRATION"
                                                  : "PIXBOOK_LAUNCH_ALERT_MESSAGE_POSTMIGRATION");
}

void KSPixbookLaunchDeniedAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (!_offersMigration) {
        _addButton("OK", {});
        return;
    }
    _addButton("PIXBOOK_LAUNCH_BUTTON_MIGRATE", kMigrationURL);
    _addButton("PIXBOOK_LAUNCH_BUTTON_LEARN_MORE", kLearnMoreURL);
    _addButton("PIXBOOK_LAUNCH_BUTTON_CANCEL", {});
}

void KSPixbookLaunchDeniedAlertItem::_addButton(const char* key, std::string url) {
    const std::weak_ptr<KSPixbookLaunchDeniedAlertItem> weakSelf = sharedFromThis<KSPixbookLaunchDeniedAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        KSIconLocalizedString(key), TKAlertActionStyle::Default, [weakSelf, url = std::move(url)](TKAlertAction&) {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            if (const auto& opener = KSShellServices::current().workspace().urlOpeningHost(); opener && !url.empty())
                opener->openURL(url);

            self->deactivateForButton();
        }));
}
