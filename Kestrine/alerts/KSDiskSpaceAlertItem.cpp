#include "alerts/KSDiskSpaceAlertItem.h"

#include "icons/KSIconStrings.h"

KSDiskSpaceAlertItem::KSDiskSpaceAlertItem() {
    setAllowInCar(true);
    setAllowMessageInCar(false);
}

std::string KSDiskSpaceAlertItem::alertTitle() const {
    return KSIconLocalizedString("LOW_DISK_SPACE_TITLE");
}

std::string KSDiskSpaceAlertItem::alertMessage() const {
    return KSIconLocalizedString("LOW_DISK_SPACE_MESSAGE");
}
