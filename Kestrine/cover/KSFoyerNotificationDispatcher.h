#pragma once

#include "cover/KSFoyerNotificationDestination.h"
#include "workspace/KSFoyerBehavior.h"

#include "notifications/KSAlertingNotificationDestination.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

class KSNCAlertingController;

// The cover's notification destination: the lock-screen destination of the
// shell's notification dispatch while the cover pages are on. It stands in
// front of two cover destinations: requests that ask for full-screen
// presentation go to the modal destination (the root controller), every
// other request to the list destination (the main page's content). While
// it is active it takes queued requests over (under the Temporary
// notification behaviour only full-screen ones; requests for an attached car
// screen are left to the car), and it carries the destinations' requests to
// clear notifications and stop re-alerts up to the platform dispatcher and
// the alerting controller. It keeps no notification state of its own.
// Main thread only.
class KSFoyerNotificationDispatcher final : public Object,
                                            public KSAlertingNotificationDestination,
                                            public virtual KSFoyerParticipating {
public:
    KSFoyerNotificationDispatcher() = default;

    std::shared_ptr<KSFoyerNotificationDestination> modalDestination() const { return _modalDestination.lock(); }
    void setModalDestination(const std::shared_ptr<KSFoyerNotificationDestination>& destination) {
        _modalDestination = destination;
    }
    std::shared_ptr<KSFoyerNotificationDestination> listDestination() const { return _listDestination.lock(); }
    void setListDestination(const std::shared_ptr<KSFoyerNotificationDestination>& destination) {
        _listDestination = destination;
    }
    bool isActive() const { return _active; }
    // A change hands this dispatcher (or, going inactive, none) to the modal
    // destination and then to the list destination.
    void setActive(bool active);
    // Only its notification behaviour is read.
    const std::shared_ptr<const KSFoyerBehavior>& activeBehavior() const { return _activeBehavior; }
    void setActiveBehavior(std::shared_ptr<const KSFoyerBehavior> behavior) { _activeBehavior = std::move(behavior); }
    // KSAlertingNotificationDestination: held weakly.
    std::shared_ptr<KSNCAlertingController> alertingController() const override { return _alertingController.lock(); }
    void setAlertingController(const std::shared_ptr<KSNCAlertingController>& controller) override {
        _alertingController = controller;
    }

    // KSFoyerParticipating: active while `isActive`.
    std::string foyerIdentifier() const override { return "KSFoyerNotificationDispatcher"; }
    KSFoyerParticipantState participantState() const override;

    // NCNotificationDestination
    std::string identifier() const override { return NCNotificationDestinationLockScreen; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    bool interceptsQueueRequest(const NCNotificationRequestRef& request) const override;
    // While inactive, a request that is not to be kept on the lock screen
    // when unlocked is ignored and cleared from this destination.
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    // The modal destination first, then the list destination.
    void updateNotificationSectionSettings(const NCNotificationSectionSettings& settings) override;
    // The list destination's answer while active; false while inactive.
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const override;

    // From the destinations.
    void destinationClearNotificationRequests(const KSFoyerNotificationDestination& destination,
                                              const std::set<NCNotificationRequestRef>& requests);
    void stopAllRealerts();
    // Asks the platform dispatcher whether the action may run, naming this
    // dispatcher as the destination; without one the completion hears false.
    void destinationRequestPermissionToExecuteActionForNotificationRequest(
        const KSFoyerNotificationDestination& destination, const NCNotificationActionRef& action,
        const NCNotificationRequestRef& request, const Value& parameters, const std::function<void(bool)>& completion);
    // Asks the platform dispatcher to carry out the action, naming this
    // dispatcher as the destination; without one the completion hears false.
    void destinationPerformActionForNotificationRequest(const KSFoyerNotificationDestination& destination,
                                                        const NCNotificationActionRef& action,
                                                        const NCNotificationRequestRef& request,
                                                        const Value& parameters,
                                                        const std::function<void(bool)>& completion);

private:
    // Full-screen requests go to the modal destination, the others to the list.
    std::shared_ptr<KSFoyerNotificationDestination> _destinationForRequest(const NCNotificationRequestRef& request) const;
    void _clearNotificationRequestsFromFoyer(const std::set<NCNotificationRequestRef>& requests);

    bool _active = false;
    std::weak_ptr<KSFoyerNotificationDestination> _modalDestination;
    std::weak_ptr<KSFoyerNotificationDestination> _listDestination;
    std::shared_ptr<const KSFoyerBehavior> _activeBehavior;
    std::weak_ptr<KSNCAlertingController> _alertingController;
};
