#include "car/KSCorvidAlertItemBannerItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"

#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<KSCorvidAlertItemBannerItem> KSCorvidAlertItemBannerItem::withAlertItemConfiguration(
    std::shared_ptr<KSAlertItem> alertItem, std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
    auto item = std::make_shared<KSCorvidAlertItemBannerItem>(std::move(alertItem), std::move(configuration));
    item->_observeCallState();
    item->reloadDisplayProperties();
    return item;
}

KSCorvidAlertItemBannerItem::KSCorvidAlertItemBannerItem(
    std::shared_ptr<KSAlertItem> alertItem, std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : KSCorvidBannerItem(std::move(configuration)), _alertItem(std::move(alertItem)),
      _originDate(Date::now()) {
    if (!_alertItem) {
        RaiseInternalInconsistency("must initialize with a valid alertItem");
    }
}

void KSCorvidAlertItemBannerItem::reloadDisplayProperties() {
    const auto& controller = _alertItem->alertController();
    _title = controller ? controller->title() : std::string();
    _message = controller && _alertItem->allowMessageInCar() ? controller->message() : std::string();
    KSCorvidBannerItem::reloadDisplayProperties();
}

KSCorvidBannerDefaultActionType KSCorvidAlertItemBannerItem::defaultActionType() const {
    return _message.empty() ? KSCorvidBannerDefaultActionType::Dismiss
                            : KSCorvidBannerDefaultActionType::Assistant;
}

bool KSCorvidAlertItemBannerItem::matchesContext(const Object& context) const {
    return KSCorvidBannerItem::matchesContext(context) || &context == _alertItem.get();
}

// Whatever the driver does, the alert item goes as for the menu button.
KSUIBannerActionBlock KSCorvidAlertItemBannerItem::action() const {
    const std::weak_ptr<KSAlertItem> weakAlertItem = _alertItem;
    return [weakAlertItem](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
        if (const auto alertItem = weakAlertItem.lock()) {
            KSAlertItemsController::sharedInstance()->deactivateAlertItemReason(
                alertItem, KSAlertItemDeactivateReason::MenuButton);
        }
    };
}

std::vector<std::shared_ptr<KSUIBannerAction>> KSCorvidAlertItemBannerItem::subActions() const {
    return {std::make_shared<KSUIBannerAction>(std::string(), action())};
}
