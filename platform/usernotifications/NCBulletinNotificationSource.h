#pragma once

#include "foundation/Object.h"
#include "tidings/TDObserver.h"
#include "usernotifications/NCNotificationRequest.h"

#include <memory>

class NCNotificationDispatcher;

// Turns the bulletin server's bulletins into notification requests: an added
// bulletin is posted, a modified one modifies its request, a removed one
// withdraws it. A request asks for every destination and carries the
// bulletin's texts, sound and re-alert count. Make it with `withDispatcher`
// (its bulletin observer holds it as delegate); main thread.
class NCBulletinNotificationSource final : public Object, public TDObserverDelegate {
public:
    static std::shared_ptr<NCBulletinNotificationSource>
    withDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher);
    ~NCBulletinNotificationSource() override;

    static NCNotificationRequestRef notificationRequestForBulletin(const TDBulletinRef& bulletin);

    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }

    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;

    NCBulletinNotificationSource() = default;

private:
    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
    std::shared_ptr<TDObserver> _observer;
};
