#pragma once

#include "foundation/Object.h"
#include "tidings/TDObserver.h"
#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"

#include <functional>
#include <memory>
#include <string>

class NCNotificationDispatcher;
class TKImage;

// The name and icon a bulletin's section shows with its notifications.
struct NCSectionPresentation {
    std::string header;
    std::shared_ptr<TKImage> icon;
};

// Turns the bulletin server's bulletins into notification requests: an added
// bulletin is posted, a modified one modifies its request, a removed one
// withdraws it. A request asks for every destination and carries the
// bulletin's texts, sound and re-alert count, when it came (now unless the
// bulletin says) and its section's display name; the provider, when set,
// gives the section's name and icon instead. When a runner provider is set
// (it gives what carries a bulletin's action out), a bulletin's default
// action becomes the request's (a tap on its banner or row), and its
// supplementary actions that show a button (those with an appearance) the
// request's supplementary actions, in order. Make it
// with `withDispatcher` (its bulletin observer holds it as delegate); main
// thread.
class NCBulletinNotificationSource final : public Object, public TDObserverDelegate {
public:
    static std::shared_ptr<NCBulletinNotificationSource>
    withDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher);
    ~NCBulletinNotificationSource() override;

    static NCNotificationRequestRef notificationRequestForBulletin(const TDBulletinRef& bulletin);

    const std::shared_ptr<NCNotificationDispatcher>& dispatcher() const { return _dispatcher; }
    void setSectionPresentationProvider(std::function<NCSectionPresentation(const TDBulletin&)> provider) {
        _sectionPresentationProvider = std::move(provider);
    }
    using ActionRunnerProvider = std::function<std::shared_ptr<NCNotificationActionRunner>(
        const TDBulletinRef& bulletin, const TDBulletinAction& action)>;
    void setActionRunnerProvider(ActionRunnerProvider provider) { _actionRunnerProvider = std::move(provider); }

    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;

    NCBulletinNotificationSource() = default;

private:
    NCNotificationRequestRef _requestForBulletin(const TDBulletinRef& bulletin) const;
    // The action's identifier, else the fallback; its title is that of its appearance.
    NCNotificationActionRef _notificationActionForBulletinAction(const TDBulletinRef& bulletin,
                                                                 const TDBulletinAction& action,
                                                                 const std::string& fallbackIdentifier,
                                                                 bool dismissesNotification) const;

    std::shared_ptr<NCNotificationDispatcher> _dispatcher;
    std::function<NCSectionPresentation(const TDBulletin&)> _sectionPresentationProvider;
    ActionRunnerProvider _actionRunnerProvider;
    std::shared_ptr<TDObserver> _observer;
};
