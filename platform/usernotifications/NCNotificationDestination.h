#pragma once

#include "usernotifications/NCNotificationAction.h"
#include "usernotifications/NCNotificationRequest.h"
#include "usernotifications/NCNotificationSectionSettings.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class NCNotificationDestination;

// The identifiers of the system's destinations; only their equality matters.
inline constexpr const char* NCNotificationDestinationBanner = "NCNotificationDestinationBanner";
inline constexpr const char* NCNotificationDestinationLockScreen = "NCNotificationDestinationLockScreen";
inline constexpr const char* NCNotificationDestinationNotificationCenter = "NCNotificationDestinationNotificationCenter";
inline constexpr const char* NCNotificationDestinationCorvid = "NCNotificationDestinationCorvid";

// What a destination tells the dispatcher it is registered with.
class NCNotificationDestinationDelegate {
public:
    virtual ~NCNotificationDestinationDelegate() = default;

    // The destination takes requests again: held ones are offered now, one
    // at a time, for as long as it stays ready.
    virtual void destinationDidBecomeReadyToReceiveNotifications(NCNotificationDestination& destination) = 0;
    // The same, but only held requests that pass `test` are offered; the
    // others stay held.
    virtual void destinationDidBecomeReadyToReceiveNotificationsPassingTest(
        NCNotificationDestination& destination, const std::function<bool(const NCNotificationRequestRef&)>& test) = 0;
    // The same, for held requests that coalesce with `request`: those of its
    // section and thread (an expanded conversation takes its next messages).
    void destinationDidBecomeReadyToReceiveNotificationsCoalescedWith(NCNotificationDestination& destination,
                                                                      const NCNotificationRequestRef& request) {
        if (!request) {
            return;
        }
        destinationDidBecomeReadyToReceiveNotificationsPassingTest(
            destination, [section = request->sectionIdentifier(),
                          thread = request->threadIdentifier()](const NCNotificationRequestRef& held) {
                return held && held->sectionIdentifier() == section && held->threadIdentifier() == thread;
            });
    }
    // The destination begins to show the request to the user (a banner comes
    // up): it alerts now, unless `suppressAlerts`.
    virtual void destinationWillPresentNotificationRequest(NCNotificationDestination& destination,
                                                           const NCNotificationRequestRef& request,
                                                           bool suppressAlerts) = 0;
    // The request is on screen.
    virtual void destinationDidPresentNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef&) {}
    // The destination is about to take the request off screen (none: nothing
    // was up), and has done so.
    virtual void destinationWillDismissNotificationRequest(NCNotificationDestination&,
                                                           const NCNotificationRequestRef&) {}
    virtual void destinationDidDismissNotificationRequest(NCNotificationDestination&, const NCNotificationRequestRef&) {}
    // The user cleared the request in the destination, several of them, or
    // every request of the sections.
    virtual void destinationRequestsClearingNotificationRequest(NCNotificationDestination& destination,
                                                                const NCNotificationRequestRef& request) = 0;
    virtual void destinationRequestsClearingNotificationRequests(NCNotificationDestination& destination,
                                                                 const std::vector<NCNotificationRequestRef>& requests) {
        for (const auto& request : requests) {
            destinationRequestsClearingNotificationRequest(destination, request);
        }
    }
    virtual void destinationRequestsClearingNotificationRequestsInSections(NCNotificationDestination&,
                                                                           const std::set<std::string>&) {}
    // The requests leave the destinations named (by identifier) alone: the
    // others keep them, and may still clear them later.
    virtual void destinationRequestsClearingNotificationRequestsFromDestinations(
        NCNotificationDestination&, const std::vector<NCNotificationRequestRef>&,
        const std::set<std::string>& /*destinationIdentifiers*/) {}
    // The user's settings of every section.
    virtual std::vector<NCNotificationSectionSettings> notificationSectionSettingsForDestination(
        NCNotificationDestination&) const {
        return {};
    }
    // The user chose `action` on the request in the destination. The first
    // asks whether it may run (`completion` hears the answer); the second runs
    // it (`completion` hears whether it ran).
    virtual void destinationRequestsPermissionToExecuteAction(
        NCNotificationDestination& destination, const NCNotificationActionRef& action,
        const NCNotificationRequestRef& request, const Value& parameters,
        const std::function<void(bool)>& completion) = 0;
    virtual void destinationExecutesAction(NCNotificationDestination& destination,
                                           const NCNotificationActionRef& action,
                                           const NCNotificationRequestRef& request, const Value& parameters,
                                           const std::function<void(bool)>& completion) = 0;
};

// A place where notifications show. Called on the main thread.
class NCNotificationDestination {
public:
    virtual ~NCNotificationDestination() = default;

    virtual std::string identifier() const = 0;
    virtual bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const = 0;
    // Whether requests are taken now; while not, the dispatcher holds them.
    virtual bool isReadyToReceive() const { return true; }
    // Whether requests delivered here must not alert.
    virtual bool suppressAlerts() const { return false; }
    // Whether the destination takes over a request that another destination,
    // not ready to receive, would hold (see NCNotificationDispatcher).
    virtual bool interceptsQueueRequest(const NCNotificationRequestRef&) const { return false; }

    virtual void postNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void modifyNotificationRequest(const NCNotificationRequestRef& request) = 0;
    virtual void withdrawNotificationRequest(const NCNotificationRequestRef& request) = 0;
    // The user changed the settings of a section.
    virtual void updateNotificationSectionSettings(const NCNotificationSectionSettings&) {}

    std::weak_ptr<NCNotificationDestinationDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<NCNotificationDestinationDelegate> delegate) { _delegate = std::move(delegate); }

protected:
    // Asks the delegate to run the action chosen on the request; without a
    // delegate the completion hears that it did not run.
    void executeActionThroughDelegate(const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
                                      const Value& parameters, const std::function<void(bool)>& completion) {
        const auto delegate = _delegate.lock();
        if (!delegate) {
            if (completion) {
                completion(false);
            }
            return;
        }
        delegate->destinationExecutesAction(*this, action, request, parameters, completion);
    }

private:
    std::weak_ptr<NCNotificationDestinationDelegate> _delegate;
};
