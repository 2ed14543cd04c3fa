#pragma once

#include "alerts/KSAlertItem.h"

#include <functional>

// The base of the data-plan alerts: one configured without buttons (shown
// over the lock screen) that the user dismisses comes back at once.
class KSDataPlanAlertItem : public KSAlertItem {
public:
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override;

protected:
    // Adds a default-style button that dismisses the item, then runs `action`.
    void _addButton(const std::string& title, std::function<void()> action);
};

// What the buttons of a data-plan account alert do.
class KSDataPlanAlertActions {
public:
    virtual ~KSDataPlanAlertActions() = default;
    virtual void notNow() = 0;
    virtual void takeAction() = 0;
};
