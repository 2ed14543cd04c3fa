#pragma once

#include "car/KSCorvidBannerItem.h"

#include "foundation/Date.h"

#include <memory>
#include <string>

class KSAlertItem;

// A car banner for a modal alert item that may show in the car: its alert's
// title, sticky and ahead of the bulletins, until the driver answers it; any
// answer deactivates the alert item.
class KSCorvidAlertItemBannerItem final : public KSCorvidBannerItem {
public:
    // An alert item is required.
    static std::shared_ptr<KSCorvidAlertItemBannerItem>
    withAlertItemConfiguration(std::shared_ptr<KSAlertItem> alertItem,
                               std::shared_ptr<KSCorvidSessionConfiguring> configuration);

    const std::shared_ptr<KSAlertItem>& alertItem() const { return _alertItem; }
    // Takes the alert controller's title and, where the car may show it, its message.
    void reloadDisplayProperties() override;

    std::string title() const override { return _title; }
    // With a message the driver has the assistant read it, else an OK.
    KSCorvidBannerDefaultActionType defaultActionType() const override;
    bool matchesContext(const Object& context) const override;
    std::int64_t priority() const override { return kDefaultPriority + 1; }
    bool isSticky() const override { return true; }
    KSUIBannerActionBlock action() const override;
    // Putting the banner away, or its one sub-action, only takes the alert item down.
    KSUIBannerActionBlock ignoreAction() const override { return _deactivation(); }
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override;
    std::optional<Date> sourceDate() const override { return _originDate; }

    KSCorvidAlertItemBannerItem(std::shared_ptr<KSAlertItem> alertItem,
                                std::shared_ptr<KSCorvidSessionConfiguring> configuration);

private:
    KSUIBannerActionBlock _deactivation() const;

    std::shared_ptr<KSAlertItem> _alertItem;
    std::string _title;
    std::string _message;
    Date _originDate;
};
