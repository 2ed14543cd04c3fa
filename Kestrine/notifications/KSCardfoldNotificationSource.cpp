/*
 * Turns a card into a lock-screen notification request and has the dispatcher post, modify or
 * withdraw it. Each operation builds the whole request again from the card, so the source keeps no
 * record of what it has posted. The request carries one action, built from the same card, whose
 * runner reveals the pass.
 */
#include "notifications/KSCardfoldNotificationSource.h"

#include "notifications/NCRevealCardfoldPassActionRunner.h"

#include "icons/KSIconStrings.h"

#include "graphics/TKImage.h"
#include "kestrineservices/KSSCardItem.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKScreen.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <fmt/format.h>

namespace {

// Kept on the lock screen while the card-items controller keeps the card,
// above the alert items' requests.
constexpr std::int64_t kLockScreenPersistenceUntilWithdrawn = 2;
constexpr std::int64_t kLockScreenPriority = 300;

} // namespace

void KSCardfoldNotificationSource::postNotificationRequestForCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (cardItem && _dispatcher) {
        _dispatcher->postNotificationWithRequest(notificationRequestWithCardItem(cardItem));
    }
}

void KSCardfoldNotificationSource::modifyNotificationRequestForCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    if (cardItem && _dispatcher) {
        _dispatcher->modifyNotificationWithRequest(notificationRequestWithCardItem(cardItem));
    }
}

void KSCardfoldNotificationSource::withdrawNotificationRequestForCardItem(
    const std::shared_ptr<KSSCardItem>& cardItem) {
    if (cardItem && _dispatcher) {
        // This request is newly built and has a later date than the posted one, so the two are not
        // equal field by field. The match rests on the identifier, which must stay the same for as
        // long as the card is shown.
        _dispatcher->withdrawNotificationWithRequest(notificationRequestWithCardItem(cardItem));
    }
}

NCNotificationRequestRef
KSCardfoldNotificationSource::notificationRequestWithCardItem(const std::shared_ptr<KSSCardItem>& cardItem) {
    // The card must not be null here. The three methods above check it before they call, and a
    // direct caller has to do the same.
    NCMutableNotificationRequest request;
    request.notificationIdentifier = cardItem->identifier();
    request.categoryIdentifier = cardItem->categoryIdentifier();
    request.sectionIdentifier = kSectionIdentifier;
    request.threadIdentifier = kSectionIdentifier;
    request.requestDestinations = {NCNotificationDestinationLockScreen};
    request.content.title = cardItem->title();
    request.content.subtitle = cardItem->subtitle();
    request.content.message = cardItem->body();
    // The date is the moment of building and does not come from the card, so modifying a card also
    // gives its request a new date.
    request.content.date = Date::now();
    // A card without icon data leaves the request's icon unset.
    if (!cardItem->iconData().empty()) {
        request.content.icon = TKImage::imageWithDataScale(cardItem->iconData(), TKScreen::mainScreen()->scale());
    }
    request.content.attachmentImage = cardItem->thumbnail();
    request.options.addsToLockScreenWhenUnlocked = true;
    request.options.lockScreenPersistence = kLockScreenPersistenceUntilWithdrawn;
    request.options.lockScreenPriority = kLockScreenPriority;
    request.options.hidesClearActionInList = true;
    request.options.ignoresAttachmentImageThumbnailCrop = true;
    const auto reveal = revealCardfoldPassNotificationActionForCardItem(cardItem);
    request.defaultAction = reveal;
    // The tap and the listed button share one action object, so both follow the same
    // authentication rule and use the same runner.
    request.supplementaryActions = {{NCNotificationActionEnvironmentDefault, {reveal}}};
    return NCNotificationRequest::withMutableRequest(std::move(request));
}

NCNotificationActionRef KSCardfoldNotificationSource::revealCardfoldPassNotificationActionForCardItem(
    const std::shared_ptr<KSSCardItem>& cardItem) {
    NCMutableNotificationAction action;
    action.title = KSIconLocalizedString("CARDFOLD_ACTION_SHOW_PASS");
    // A class name of Card and a hash of 42 give "Card-42-default".
    action.identifier = fmt::format("{}-{}-default", cardItem->className(), static_cast<unsigned long>(cardItem->hash()));
    action.activationMode = NCMutableNotificationAction::Foreground;
    // Revealing the pass leaves the entry in place, in keeping with a request that stays until its
    // card is withdrawn.
    action.shouldDismissNotification = false;
    // Only an explicit Yes allows cards while locked, and any other value of the setting counts as
    // a refusal.
    const bool allowedWhileLocked = PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                                        PWFeatureCardsWhileLockedAllowed) == PWRestrictedBoolValue::Yes;
    // A card that needs no passcode gives false when the setting is Yes and true otherwise. A card
    // that needs the passcode gives true whatever the setting says.
    action.requiresAuthentication = cardItem->requiresPasscode() || !allowedWhileLocked;
    action.actionRunner = std::make_shared<NCRevealCardfoldPassActionRunner>(cardItem);
    return NCNotificationAction::withMutableAction(std::move(action));
}
