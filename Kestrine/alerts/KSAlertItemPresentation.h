#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>

class KSAlertItem;
class KSAlertItemPresenter;

// An alert item on screen and the presenter that shows it. Two presentations
// of one item are equal whatever their presenters, so a set of them holds one
// per item.
class KSAlertItemPresentation final : public Object, public SWDescriptionProviding {
public:
    KSAlertItemPresentation(std::shared_ptr<KSAlertItem> alertItem, std::shared_ptr<KSAlertItemPresenter> presenter);

    const std::shared_ptr<KSAlertItem>& alertItem() const { return _alertItem; }
    void setAlertItem(std::shared_ptr<KSAlertItem> alertItem) { _alertItem = std::move(alertItem); }
    const std::shared_ptr<KSAlertItemPresenter>& presenter() const { return _presenter; }
    void setPresenter(std::shared_ptr<KSAlertItemPresenter> presenter) { _presenter = std::move(presenter); }

    bool isEqual(const Object& other) const override;
    // The item's hash plus 7.
    std::size_t hash() const override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "alertItem" and "presenter".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    std::shared_ptr<KSAlertItem> _alertItem;
    std::shared_ptr<KSAlertItemPresenter> _presenter;
};
