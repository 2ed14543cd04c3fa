/*
 * Turns alert items into lock screen notification requests and hands them to the dispatcher.
 * Presenting and dismissing each build a complete request from the item, and no record of posted
 * requests is kept. The two are tied together by an identifier derived from the item, which
 * therefore has to stay the same while the alert is up. The user's responses go back to the item
 * through action runners.
 */
#include "notifications/KSUserAlertNotificationSource.h"

#include "notifications/NCUserAlertActionRunner.h"

#include "alerts/KSAlertItem.h"
#include "icons/KSIconStrings.h"

#include "graphics/TKImage.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <fmt/format.h>

namespace {

// Kept on the lock screen until dismissed, below pass cards.
constexpr std::int64_t kLockScreenPersistenceUntilDismissed = 1;
constexpr std::int64_t kLockScreenPriority = 200;

// An item of class KSExampleAlert with hash 42 gives KSExampleAlert-42. The hash separates items
// of one class, and it must not change between presenting and dismissing.
std::string itemIdentifier(const KSAlertItem& alertItem) {
    return fmt::format("{}-{}", alertItem.className(), static_cast<unsigned long>(alertItem.hash()));
}

NCNotificationActionRef alertItemAction(const std::shared_ptr<KSAlertItem>& alertItem, const char* suffix,
                                        std::shared_ptr<NCNotificationActionRunner> runner) {
    NCMutableNotificationAction action;
    // The suffix keeps an item's actions apart, as in KSExampleAlert-42-default and
    // KSExampleAlert-42-dismiss.
    action.identifier = itemIdentifier(*alertItem) + suffix;
    action.activationMode = NCMutableNotificationAction::Foreground;
    action.requiresAuthentication = false;
    action.actionRunner = std::move(runner);
    return NCNotificationAction::withMutableAction(std::move(action));
}

} // namespace

void KSUserAlertNotificationSource::presentAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool) {
    // A null item or a missing dispatcher makes this a no-op; the item is not queued for later.
    // The animation flag is ignored.
    if (alertItem && _dispatcher) {
        _dispatcher->postNotificationWithRequest(notificationRequestWithAlertItem(alertItem));
    }
}

void KSUserAlertNotificationSource::dismissAlertItemAnimated(const std::shared_ptr<KSAlertItem>& alertItem, bool) {
    if (alertItem && _dispatcher) {
        // This is a new request with a new date and freshly loaded images, so it can match the
        // posted one by its identifiers but not by object or date.
        _dispatcher->withdrawNotificationWithRequest(notificationRequestWithAlertItem(alertItem));
    }
}

NCNotificationRequestRef
KSUserAlertNotificationSource::notificationRequestWithAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
    // The item is dereferenced without a check from here on, so callers must pass a non-null one,
    // as the two methods above do.
    NCMutableNotificationRequest request;
    request.notificationIdentifier = itemIdentifier(*alertItem);
    // Section and thread both come from the class name, so alerts of one class share them while
    // their notification identifiers differ.
    request.sectionIdentifier = fmt::format("com.orvane.kestrine.{}", alertItem->className());
    request.threadIdentifier = alertItem->className();
    request.requestDestinations = {NCNotificationDestinationLockScreen};
    const std::string title = alertItem->alertTitle();
    const std::string message = alertItem->alertMessage();
    // An alert with just a title would leave the body blank, so its title moves there under a
    // generic header: the title "Disk full" with no message shows "Disk full" as the message.
    if (message.empty()) {
        request.content.title = KSIconLocalizedString("SYSTEM_NOTIFICATION_HEADER");
        request.content.message = title;
    } else {
        request.content.title = title;
        request.content.message = message;
    }
    request.content.date = Date::now();
    // With an empty path the icon is left unset and no file is read.
    if (!alertItem->iconImagePath().empty()) {
        request.content.icon =
            TKImage::imageWithContentsOfFile(alertItem->iconImagePath(), StoredFileKind::IconImage);
    }
    // An item without an attachment gives a request without one.
    if (!alertItem->attachmentImagePath().empty()) {
        request.content.attachmentImage =
            TKImage::imageWithContentsOfFile(alertItem->attachmentImagePath(), StoredFileKind::Picture);
    }
    request.options.dismissAutomatically = true;
    request.options.overridesQuietMode = false;
    request.options.alertsWhenLocked = true;
    request.options.addsToLockScreenWhenUnlocked = alertItem->shouldShowInLockScreen();
    request.options.canPlaySound = true;
    request.options.canTurnOnDisplay = alertItem->undimsScreen();
    request.options.lockScreenPersistence = kLockScreenPersistenceUntilDismissed;
    request.options.lockScreenPriority = kLockScreenPriority;
    // Inverted: the item says whether dismissal is allowed, the option whether the clear action is
    // hidden.
    request.options.hidesClearActionInList = !alertItem->allowLockScreenDismissal();
    request.defaultAction = defaultNotificationActionForKSAlertItem(alertItem);
    request.clearAction = dismissNotificationActionForKSAlertItem(alertItem);
    // Closing and clearing share one action object, so both run the same dismiss runner.
    request.closeAction = request.clearAction;
    return NCNotificationRequest::withMutableRequest(std::move(request));
}

NCNotificationActionRef
KSUserAlertNotificationSource::defaultNotificationActionForKSAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
    // The runner is given the item itself, so the action can reach it without looking it up by
    // identifier.
    return alertItemAction(alertItem, "-default", std::make_shared<NCUserAlertDefaultActionRunner>(alertItem));
}

NCNotificationActionRef
KSUserAlertNotificationSource::dismissNotificationActionForKSAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) {
    return alertItemAction(alertItem, "-dismiss", std::make_shared<NCUserAlertDismissActionRunner>(alertItem));
}
