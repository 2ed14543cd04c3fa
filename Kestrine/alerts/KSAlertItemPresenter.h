#pragma once

#include <memory>

class KSAlertItem;

// Something that shows alert items on screen for the alert-item controller.
class KSAlertItemPresenter {
public:
    virtual ~KSAlertItemPresenter() = default;

    virtual bool canPresentMultipleAlertItemsSimultaneously() const = 0;
    virtual void presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) = 0;
    virtual void dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool animated) = 0;
};
