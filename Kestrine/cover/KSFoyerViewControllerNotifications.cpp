/*
 * Shows posted notification requests as full screen cards in the modal layer and routes later
 * updates and withdrawals to the card with the same notification identifier. The controller keeps
 * no list of its own: cards are looked up afresh in the modal layer's content on each call, so a
 * card that has left the layer is no longer reached. An update or withdrawal that matches no card
 * is only logged.
 */
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerFullscreenNotificationViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPresentationViewController.h"

#include "usernotifications/NCNotificationDispatcher.h"

void KSFoyerViewController::postNotificationRequest(const NCNotificationRequestRef& request) {
    const auto card = std::make_shared<KSFoyerFullscreenNotificationViewController>();
    NCLogDispatch().log("Destination %{public}@ posting notification %@ to %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()), card->className());
    // The card gets its dispatcher and its request before it is presented, so both are in place
    // when the layer takes it.
    card->setDispatcher(_notificationDispatcher);
    card->postNotificationRequest(request);
    _layers.presentModalViewControllerAnimatedCompletion(card, true, nullptr);
}

void KSFoyerViewController::updateNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ updating notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    if (const auto card = _fullscreenNotificationViewControllerForRequest(request)) {
        card->updateNotificationRequest(request);
    }
}

void KSFoyerViewController::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", className(),
                        NCLogDigest(request->notificationIdentifier()));
    if (const auto card = _fullscreenNotificationViewControllerForRequest(request)) {
        card->withdrawNotificationRequest(request);
    }
}

void KSFoyerViewController::updateNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    // The loop runs over a separate list that shares ownership of the cards, so a card leaving the
    // layer meanwhile neither disturbs the loop nor dies in it.
    for (const auto& card : _fullscreenNotificationViewControllers()) {
        card->updateNotificationSectionSettings(settings);
    }
}

bool KSFoyerViewController::isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const {
    return _notificationDispatcher && _notificationDispatcher->isNotificationContentExtensionVisible(request);
}

std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>>
KSFoyerViewController::_fullscreenNotificationViewControllers() const {
    std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>> cards;
    // Without a modal layer the list is empty, and the lookup by request then returns null.
    if (!_layers.modalPresentationController()) {
        return cards;
    }
    for (const auto& content : _layers.modalPresentationController()->contentViewControllers()) {
        // The modal layer can hold other content too; the cast keeps just the notification cards.
        if (auto card = std::dynamic_pointer_cast<KSFoyerFullscreenNotificationViewController>(content)) {
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

std::shared_ptr<KSFoyerFullscreenNotificationViewController>
KSFoyerViewController::_fullscreenNotificationViewControllerForRequest(const NCNotificationRequestRef& request) const {
    for (const auto& card : _fullscreenNotificationViewControllers()) {
        // Identifiers are compared rather than request objects, so an updated request in a new
        // object still finds its card. If two cards share an identifier, the first in the layer's
        // order is returned.
        if (card->notificationRequest()->notificationIdentifier() == request->notificationIdentifier()) {
            return card;
        }
    }
    return nullptr;
}
