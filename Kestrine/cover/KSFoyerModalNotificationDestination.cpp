#include "cover/KSFoyerModalNotificationDestination.h"

#include "cover/KSFoyerFullscreenNotificationViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerViewController.h"

#include "usernotifications/NCNotificationDispatcher.h"

KSFoyerModalNotificationDestination::KSFoyerModalNotificationDestination(KSFoyerViewController& foyer)
    : _foyer(foyer) {}

std::string KSFoyerModalNotificationDestination::foyerIdentifier() const {
    return _foyer.foyerIdentifier();
}

KSFoyerParticipantState KSFoyerModalNotificationDestination::participantState() const {
    return _foyer.participantState();
}

void KSFoyerModalNotificationDestination::postNotificationRequest(const NCNotificationRequestRef& request) {
    const auto card = std::make_shared<KSFoyerFullscreenNotificationViewController>();
    NCLogDispatch().log("Destination %{public}@ posting notification %@ to %{public}@", _foyer.className(),
                        NCLogDigest(request->notificationIdentifier()), card->className());
    card->setDispatcher(_foyer.notificationDispatcher());
    card->postNotificationRequest(request);
    _foyer.layers().presentModalViewControllerAnimatedCompletion(card, true, nullptr);
}

void KSFoyerModalNotificationDestination::updateNotificationRequest(const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ updating notification %{public}@", _foyer.className(),
                        NCLogDigest(request->notificationIdentifier()));
    if (const auto card = _cardForRequest(request)) {
        card->updateNotificationRequest(request);
    }
}

void KSFoyerModalNotificationDestination::withdrawNotificationRequest(
    const NCNotificationRequestRef& request) {
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", _foyer.className(),
                        NCLogDigest(request->notificationIdentifier()));
    if (const auto card = _cardForRequest(request)) {
        card->withdrawNotificationRequest(request);
    }
}

void KSFoyerModalNotificationDestination::updateNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    for (const auto& card : _cards()) {
        card->updateNotificationSectionSettings(settings);
    }
}

bool KSFoyerModalNotificationDestination::isNotificationContentExtensionVisible(
    const NCNotificationRequestRef& request) const {
    const auto& dispatcher = _foyer.notificationDispatcher();
    return dispatcher && dispatcher->isNotificationContentExtensionVisible(request);
}

std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>>
KSFoyerModalNotificationDestination::_cards() const {
    std::vector<std::shared_ptr<KSFoyerFullscreenNotificationViewController>> cards;
    const auto& modal = _foyer.layers().modalPresentationController();
    if (!modal) {
        return cards;
    }
    for (const auto& content : modal->contentViewControllers()) {
        if (auto card = std::dynamic_pointer_cast<KSFoyerFullscreenNotificationViewController>(content)) {
            cards.push_back(std::move(card));
        }
    }
    return cards;
}

std::shared_ptr<KSFoyerFullscreenNotificationViewController>
KSFoyerModalNotificationDestination::_cardForRequest(const NCNotificationRequestRef& request) const {
    for (const auto& card : _cards()) {
        if (card->notificationRequest()->notificationIdentifier() == request->notificationIdentifier()) {
            return card;
        }
    }
    return nullptr;
}
