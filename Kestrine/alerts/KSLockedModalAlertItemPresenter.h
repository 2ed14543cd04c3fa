#pragma once

#include "alerts/KSAlertItemPresenter.h"
#include "foundation/Object.h"
#include "lock/KSLockScreenActionProvider.h"

#include <memory>

class KSSharedModalAlertItemPresenter;

// Reason under which fingerprint auto-unlock stays off while a modal alert
// item is shown over the lock screen.
inline constexpr const char* KSDisableTesselReasonModalAlertItem = "KSDisableTesselReasonModalAlertItem";

// Shows modal alert items over the lock screen through the shared modal
// presenter. While one is shown fingerprint auto-unlock is held off; an item
// that unlocks the screen asks for the unlock first. Its lock-screen action
// is the unlock action of the item shown.
class KSLockedModalAlertItemPresenter final : public Object,
                                              public KSAlertItemPresenter,
                                              public KSLockScreenActionProvider {
public:
    explicit KSLockedModalAlertItemPresenter(
        std::shared_ptr<KSSharedModalAlertItemPresenter> sharedModalAlertItemPresenter);

    bool canPresentMultipleAlertItemsSimultaneously() const override { return true; }
    void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;

    // Nothing while no item is shown.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override;

private:
    const std::shared_ptr<KSSharedModalAlertItemPresenter> _modalAlertPresenter;
};
