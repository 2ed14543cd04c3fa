#pragma once

#include "alerts/KSAlertItemDeactivateReason.h"

#include <memory>

class KSAlertItem;
class KSAlertItemsController;

// Hears of every activation and deactivation of an alert item.
class KSAlertItemsControllerObserver {
public:
    virtual ~KSAlertItemsControllerObserver() = default;

    virtual void alertItemsControllerWillActivateAlertItem(const KSAlertItemsController&, const std::shared_ptr<KSAlertItem>&) {}
    virtual void alertItemsControllerDidActivateAlertItem(const KSAlertItemsController&, const std::shared_ptr<KSAlertItem>&) {}
    virtual void alertItemsControllerDidDeactivateAlertItemForReason(const KSAlertItemsController&,
                                                                     const std::shared_ptr<KSAlertItem>&,
                                                                     KSAlertItemDeactivateReason) {}
};
