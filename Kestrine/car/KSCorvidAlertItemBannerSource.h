#pragma once

#include "car/KSCorvidBannerSource.h"

#include "alerts/KSAlertItemsControllerObserver.h"

// The modal alert items allowed in the car, as they come up: each is queued
// once, and leaves the queue or the screen when it is taken down, unless it
// only went to wait again.
class KSCorvidAlertItemBannerSource final : public KSCorvidBannerSource,
                                            public KSAlertItemsControllerObserver {
public:
    // The alert-item controller holds it weakly: it drops out as it goes.
    using KSCorvidBannerSource::KSCorvidBannerSource;

    void alertItemsControllerWillActivateAlertItem(const KSAlertItemsController& controller,
                                                   const std::shared_ptr<KSAlertItem>& alertItem) override;
    void alertItemsControllerDidDeactivateAlertItemForReason(const KSAlertItemsController& controller,
                                                             const std::shared_ptr<KSAlertItem>& alertItem,
                                                             KSAlertItemDeactivateReason reason) override;

    void _startObserving() override;
};
