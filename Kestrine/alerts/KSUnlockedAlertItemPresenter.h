#pragma once

#include "alerts/KSAlertItemPresenter.h"
#include "foundation/Object.h"

#include <memory>

class KSSharedModalAlertItemPresenter;

// Shows alert items while the device is unlocked, through the shared modal
// presenter, lighting the screen for items that undim it.
class KSUnlockedAlertItemPresenter final : public Object, public KSAlertItemPresenter {
public:
    explicit KSUnlockedAlertItemPresenter(std::shared_ptr<KSSharedModalAlertItemPresenter> sharedModalAlertItemPresenter);

    bool canPresentMultipleAlertItemsSimultaneously() const override { return true; }
    void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;
    void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) override;

private:
    const std::shared_ptr<KSSharedModalAlertItemPresenter> _modalAlertPresenter;
};
