#include "update/KSSoftwareUpdateVerifyingUpdateAlertItem.h"

#include "icons/KSIconStrings.h"

std::string KSSoftwareUpdateVerifyingUpdateAlertItem::alertMessage() const {
    return KSIconLocalizedString("SOFTWARE_UPDATE_VERIFYING_ALERT_BODY");
}
