#pragma once

#include "toolkit/TKAlertController.h"

#include <memory>
#include <string>

class KSAlertController;
class KSAlertItem;

// Hears when an alert item's alert controller has left the screen.
class KSAlertControllerDelegate {
public:
    virtual ~KSAlertControllerDelegate() = default;
    virtual void alertControllerDidDisappear(const std::shared_ptr<KSAlertController>& alertController) = 0;
};

// The alert controller of an alert item: a toolkit alert that knows its item
// (held weakly) and tells its delegate when it has disappeared.
class KSAlertController final : public TKAlertController {
public:
    explicit KSAlertController(const std::shared_ptr<KSAlertItem>& alertItem);

    std::shared_ptr<KSAlertItem> alertItem() const { return _alertItem.lock(); }

    // Held weakly.
    std::shared_ptr<KSAlertControllerDelegate> alertControllerDelegate() const { return _delegate.lock(); }
    void setAlertControllerDelegate(const std::shared_ptr<KSAlertControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    void viewDidDisappear(bool animated) override;

private:
    const std::weak_ptr<KSAlertItem> _alertItem;
    std::weak_ptr<KSAlertControllerDelegate> _delegate;
};
