#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include "foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class NCNotificationStaticContentProvider;

// Shows what a static content provider gives, and draws it again when told.
class NCNotificationStaticContentProviderDelegate {
public:
    virtual ~NCNotificationStaticContentProviderDelegate() = default;
    virtual void notificationStaticContentProviderDidUpdateContent(NCNotificationStaticContentProvider& provider) = 0;
};

// What a list cell shows in place of a request's own content.
class NCNotificationStaticContentProvider : public Object {
public:
    virtual NCNotificationContent content() const = 0;

    // What shows the content, held weakly.
    std::shared_ptr<NCNotificationStaticContentProviderDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& delegate) {
        _delegate = delegate;
    }

private:
    std::weak_ptr<NCNotificationStaticContentProviderDelegate> _delegate;
};

// Stands for the requests of one contact while locked: one cell shows the
// contact's latest request. Made for one request; the request it shows can
// be replaced. Main thread.
class NCNotificationPhoneCoalescingContentProvider final : public NCNotificationStaticContentProvider {
public:
    explicit NCNotificationPhoneCoalescingContentProvider(NCNotificationRequestRef request)
        : _request(std::move(request)) {}

    const NCNotificationRequestRef& notificationRequest() const { return _request; }
    void setNotificationRequest(NCNotificationRequestRef request) { _request = std::move(request); }

    NCNotificationContent content() const override { return _request->content(); }
    std::string description() const override;

private:
    NCNotificationRequestRef _request;
};

// Stands for the requests of one thread whose previews are hidden: the cell
// shows the sender's name, icon and time of the request it shows now, and
// only how many notifications there are, never their texts. Made for one
// request; every request given to it since is kept, in order, and the last
// one given is the one it shows. Main thread.
class NCNotificationHiddenPreviewContentProvider final : public NCNotificationStaticContentProvider {
public:
    explicit NCNotificationHiddenPreviewContentProvider(NCNotificationRequestRef request);

    const NCNotificationRequestRef& notificationRequest() const { return _request; }
    const std::vector<NCNotificationRequestRef>& coalescedNotificationRequests() const { return _coalesced; }
    // Drops one request (by identifier) from the coalesced ones.
    void removeCoalescedNotificationRequest(const NCNotificationRequestRef& request);
    // The request becomes the one shown and joins the coalesced ones.
    void coalesceHiddenNotificationRequest(const NCNotificationRequestRef& request);
    bool isDeviceAuthenticated() const { return _deviceAuthenticated; }
    void setDeviceAuthenticated(bool authenticated) { _deviceAuthenticated = authenticated; }

    // "Notification", or "N Notifications" for more than one.
    NCNotificationContent content() const override;
    std::string description() const override;

private:
    NCNotificationRequestRef _request;
    std::vector<NCNotificationRequestRef> _coalesced;
    bool _deviceAuthenticated = false;
};
