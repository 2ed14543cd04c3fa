/*
 * Keeps the car's banner queue in step with the alert-item controller: an activation may queue a
 * banner, and a deactivation takes it out of the queue or off the target. Both directions find the
 * banner through its match on the alert item itself.
 */
#include "car/KSCorvidAlertItemBannerSource.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidAlertItemBannerItem.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"
#include "lock/KSLockScreenManager.h"

void KSCorvidAlertItemBannerSource::_startObserving() {
    KSCorvidBannerSource::_startObserving();
    KSShellServices::current().alerts().alertItemsController()->addObserver(
        sharedFromThis<KSCorvidAlertItemBannerSource>());
}

void KSCorvidAlertItemBannerSource::alertItemsControllerWillActivateAlertItem(
    const KSAlertItemsController&, const std::shared_ptr<KSAlertItem>& alertItem) {
    // An item already in the queue is skipped, so a repeated activation adds no second banner.
    if (!alertItem || !alertItem->allowInCar() ||
        !indexesOfEnqueuedItemsMatchingContext(*alertItem).empty()) {
        return;
    }
    // The alert controller is prepared first because the banner reads its title and message as
    // soon as it is made.
    alertItem->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(
        KSShellServices::current().lock().lockScreenManager()->isUILocked(), false);
    enqueueItem(KSCorvidAlertItemBannerItem::withAlertItemConfiguration(alertItem, configuration()));
}

void KSCorvidAlertItemBannerSource::alertItemsControllerDidDeactivateAlertItemForReason(
    const KSAlertItemsController&, const std::shared_ptr<KSAlertItem>& alertItem,
    KSAlertItemDeactivateReason reason) {
    if (!alertItem || reason == KSAlertItemDeactivateReason::Pended) {
        return;
    }
    removeEnqueuedItemsAtIndexes(indexesOfEnqueuedItemsMatchingContext(*alertItem));
    // The item on the target is looked up apart from the queue, so a banner already showing goes
    // too.
    if (const auto current = currentItemFromTarget(); current && current->matchesContext(*alertItem)) {
        dismissCurrentItemFromTarget();
    }
}
