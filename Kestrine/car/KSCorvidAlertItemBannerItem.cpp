/*
 * Wraps an alert item as a car banner. A reload copies the alert controller's title and message
 * into the banner, and whether there is a message then decides the default answer. With one, the
 * answer hands both strings to the assistant and then takes the alert item down; without one, it
 * goes straight to taking it down. The default, ignore and sub-actions all end in the same
 * deactivation block, which holds the alert item weakly and does nothing once the item is gone.
 */
#include "car/KSCorvidAlertItemBannerItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemsController.h"
#include "assistant/KSAssistantController.h"
#include "base/KSShellServices.h"

#include "foundation/InternalInconsistencyException.h"
#include "tidings/TDBulletin.h"

namespace {

// The assistant's activation by a car notification.
constexpr KSUIPluginActivationEvent kCarNotificationAssistantEvent = 8;
constexpr const char* kAssistantSectionIdentifier = "com.orvane.kestrine.corvid.notifications";

} // namespace

std::shared_ptr<KSCorvidAlertItemBannerItem> KSCorvidAlertItemBannerItem::withAlertItemConfiguration(
    std::shared_ptr<KSAlertItem> alertItem, std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
    auto item = std::make_shared<KSCorvidAlertItemBannerItem>(std::move(alertItem), std::move(configuration));
    // These steps follow construction, when a shared pointer already owns the item. The
    // constructor leaves title and message empty, so an item made without the reload would show no
    // text.
    item->_observeCallState();
    item->reloadDisplayProperties();
    return item;
}

KSCorvidAlertItemBannerItem::KSCorvidAlertItemBannerItem(
    std::shared_ptr<KSAlertItem> alertItem, std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : KSCorvidBannerItem(std::move(configuration)), _alertItem(std::move(alertItem)),
      _originDate(Date::now()) {
    // The reload dereferences the alert item without a check, so null has to be stopped here.
    if (!_alertItem) {
        RaiseInternalInconsistency("must initialize with a valid alertItem");
    }
}

void KSCorvidAlertItemBannerItem::reloadDisplayProperties() {
    const auto& controller = _alertItem->alertController();
    _title = controller ? controller->title() : std::string();
    // The message is empty both without a controller and when the car may not show it. In the
    // second case the title still shows, but the default action type becomes Dismiss.
    _message = controller && _alertItem->allowMessageInCar() ? controller->message() : std::string();
    KSCorvidBannerItem::reloadDisplayProperties();
}

KSCorvidBannerDefaultActionType KSCorvidAlertItemBannerItem::defaultActionType() const {
    return _message.empty() ? KSCorvidBannerDefaultActionType::Dismiss
                            : KSCorvidBannerDefaultActionType::Assistant;
}

// The alert item matches by address, so another item with the same text does not. The banner
// source relies on this to find the banner of a given alert item.
bool KSCorvidAlertItemBannerItem::matchesContext(const Object& context) const {
    return KSCorvidBannerItem::matchesContext(context) || &context == _alertItem.get();
}

// The alert item goes as for the menu button.
KSUIBannerActionBlock KSCorvidAlertItemBannerItem::_deactivation() const {
    const std::weak_ptr<KSAlertItem> weakAlertItem = _alertItem;
    return [weakAlertItem](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
        if (const auto alertItem = weakAlertItem.lock()) {
            KSShellServices::current().alerts().alertItemsController()->deactivateAlertItemReason(
                alertItem, KSAlertItemDeactivateReason::MenuButton);
        }
    };
}

// An alert with a message the car may show goes to the voice assistant,
// which reads it out; then the alert item goes.
KSUIBannerActionBlock KSCorvidAlertItemBannerItem::action() const {
    std::shared_ptr<TDBulletin> request;
    // The request is filled when the block is made, not when it runs, so a later reload does not
    // change what an earlier block sends. It stays null for a plain dismissal.
    if (effectiveDefaultActionType() == KSCorvidBannerDefaultActionType::Assistant) {
        request = std::make_shared<TDBulletin>();
        request->sectionID = kAssistantSectionIdentifier;
        request->title = _title;
        request->message = _message;
    }
    return [request, deactivation = _deactivation()](const std::shared_ptr<KSUIBannerContext>& context,
                                                     const std::shared_ptr<Object>& argument) {
        if (request) {
            KSShellServices::current().assistant().assistantController()->activatePluginForEventEventSourceContext(
                kCarNotificationAssistantEvent, 0, request);
        }
        deactivation(context, argument);
    };
}

std::vector<std::shared_ptr<KSUIBannerAction>> KSCorvidAlertItemBannerItem::subActions() const {
    return {std::make_shared<KSUIBannerAction>(std::string(), _deactivation())};
}
