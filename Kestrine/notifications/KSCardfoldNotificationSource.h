#pragma once

#include "foundation/Object.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"

#include <memory>

class KSSCardItem;
class NCNotificationDispatcher;

// Pass cards of the lock screen as notification requests: the card-items
// controller hands each new, changed or gone card to it, and it posts,
// modifies or withdraws the card's request (identified by the card's own
// identifier, so that the withdrawal meets the posted entry). Main thread.
class KSCardfoldNotificationSource final : public Object {
public:
    // The section and thread of every pass card.
    static constexpr const char* kSectionIdentifier = "com.orvane.Passfold";

    explicit KSCardfoldNotificationSource(std::shared_ptr<NCNotificationDispatcher> dispatcher)
        : _dispatcher(std::move(dispatcher)) {}

    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }
    void setDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher) {
        _dispatcher = std::move(dispatcher);
    }

    // A missing card or dispatcher does nothing.
    void postNotificationRequestForCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    void modifyNotificationRequestForCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    void withdrawNotificationRequestForCardItem(const std::shared_ptr<KSSCardItem>& cardItem);

    // The card's request, for the lock screen only, kept there until the
    // card goes, with its texts, icon and thumbnail; a tap reveals the pass.
    static NCNotificationRequestRef notificationRequestWithCardItem(const std::shared_ptr<KSSCardItem>& cardItem);
    // Reveals the pass through its lock-screen plug-in. It asks for
    // authentication unless the card does not need the passcode and device
    // management explicitly allows cards while locked.
    static NCNotificationActionRef revealCardfoldPassNotificationActionForCardItem(
        const std::shared_ptr<KSSCardItem>& cardItem);

private:
    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
};
