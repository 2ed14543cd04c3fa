/*
 * Sorts each incoming request by its full-screen option and forwards it to the modal or the list
 * destination, both held weakly, so a request whose destination has gone is dropped. In the other
 * direction, clearing, permission and action requests travel from those destinations to the
 * platform's dispatch delegate. The active flag decides whether queued requests are taken over,
 * whether ordinary posts are accepted and whether the destinations hold a way to call back.
 */
#include "cover/KSFoyerNotificationDispatcher.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidScreenManager.h"
#include "notifications/KSNCAlertingController.h"

#include "usernotifications/NCNotificationDispatcher.h"

namespace {

bool requestsFullScreen(const NCNotificationRequestRef& request) {
    return request->options().requestsFullScreenPresentation;
}

} // namespace

// Setting the current value again does nothing, so the destinations hear of real changes only.
// Install both destinations before activating: their setters merely store the pointer, and the
// dispatcher is handed out here alone.
void KSFoyerNotificationDispatcher::setActive(bool active) {
    if (_active == active) {
        return;
    }
    // The flag changes before the destinations are told, so one that asks for the participant
    // state from within `setDispatcher` already sees the new answer.
    _active = active;
    const auto self = active ? sharedFromThis<KSFoyerNotificationDispatcher>() : nullptr;
    if (const auto modal = modalDestination()) {
        modal->setDispatcher(self);
    }
    if (const auto list = listDestination()) {
        list->setDispatcher(self);
    }
}

KSFoyerParticipantState KSFoyerNotificationDispatcher::participantState() const {
    return _active ? KSFoyerParticipantState::Active : KSFoyerParticipantState::Inactive;
}

bool KSFoyerNotificationDispatcher::interceptsQueueRequest(const NCNotificationRequestRef& request) const {
    if (!_active || !request) {
        return false;
    }
    // With no behaviour set, this is false and ordinary requests are intercepted like full-screen
    // ones.
    const bool temporary =
        _activeBehavior && _activeBehavior->notificationBehavior() == KSFoyerNotificationBehavior::Temporary;
    if (temporary && !requestsFullScreen(request)) {
        return false;
    }
    // The car keeps a request only when its screen is attached and the request names it as a
    // destination. With no screen manager, or for a request without that destination, the cover
    // intercepts.
    const auto car = KSShellServices::current().car().corvidScreenManagerIfExists();
    return !(car && car->corvidScreenIsAttached() &&
             request->requestDestinations().contains(NCNotificationDestinationCorvid));
}

void KSFoyerNotificationDispatcher::postNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    const std::string digest = NCLogDigest(request->notificationIdentifier());
    // Both conditions must hold for a refusal: an inactive dispatcher still delivers a request
    // whose options add it to the lock screen when unlocked, and an active one delivers whatever
    // arrives.
    if (!_active && !request->options().addsToLockScreenWhenUnlocked) {
        NCLogDispatch().log("Destination %{public}@ ignoring received notification %{public}@", foyerIdentifier(), digest);
        _clearNotificationRequestsFromFoyer({request});
        return;
    }
    NCLogDispatch().log("Destination %{public}@ received notification %{public}@", foyerIdentifier(), digest);
    if (const auto destination = _destinationForRequest(request)) {
        destination->postNotificationRequest(request);
    }
}

void KSFoyerNotificationDispatcher::modifyNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    NCLogDispatch().log("Destination %{public}@ modifying notification %{public}@", foyerIdentifier(),
                        NCLogDigest(request->notificationIdentifier()));
    // Modifying and withdrawing do not look at the active flag, so a request delivered earlier can
    // still be changed or removed after the cover goes inactive.
    if (const auto destination = _destinationForRequest(request)) {
        destination->updateNotificationRequest(request);
    }
}

void KSFoyerNotificationDispatcher::withdrawNotificationRequest(const NCNotificationRequestRef& request) {
    if (!request) {
        return;
    }
    NCLogDispatch().log("Destination %{public}@ withdrawing notification %{public}@", foyerIdentifier(),
                        NCLogDigest(request->notificationIdentifier()));
    if (const auto destination = _destinationForRequest(request)) {
        destination->withdrawNotificationRequest(request);
    }
}

void KSFoyerNotificationDispatcher::updateNotificationSectionSettings(
    const NCNotificationSectionSettings& settings) {
    if (const auto modal = modalDestination()) {
        modal->updateNotificationSectionSettings(settings);
    }
    if (const auto list = listDestination()) {
        list->updateNotificationSectionSettings(settings);
    }
}

bool KSFoyerNotificationDispatcher::isNotificationContentExtensionVisible(const NCNotificationRequestRef& request) const {
    // Only the list is asked, even for a full-screen request; a list that has gone counts as not
    // visible.
    const auto list = listDestination();
    return _active && list && list->isNotificationContentExtensionVisible(request);
}

void KSFoyerNotificationDispatcher::destinationClearNotificationRequests(
    const KSFoyerNotificationDestination&, const std::set<NCNotificationRequestRef>& requests) {
    _clearNotificationRequestsFromFoyer(requests);
}

void KSFoyerNotificationDispatcher::stopAllRealerts() {
    if (const auto alerting = alertingController()) {
        alerting->killRealerts();
    }
}

void KSFoyerNotificationDispatcher::destinationRequestPermissionToExecuteActionForNotificationRequest(
    const KSFoyerNotificationDestination&, const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
    const Value& parameters, const std::function<void(bool)>& completion) {
    const auto delegate = this->delegate().lock();
    if (!delegate) {
        // The completion may be empty here, so it is checked before it hears the refusal.
        if (completion) {
            completion(false);
        }
        return;
    }
    delegate->destinationRequestsPermissionToExecuteAction(*this, action, request, parameters, completion);
}

void KSFoyerNotificationDispatcher::destinationPerformActionForNotificationRequest(
    const KSFoyerNotificationDestination&, const NCNotificationActionRef& action, const NCNotificationRequestRef& request,
    const Value& parameters, const std::function<void(bool)>& completion) {
    executeActionThroughDelegate(action, request, parameters, completion);
}

std::shared_ptr<KSFoyerNotificationDestination>
KSFoyerNotificationDispatcher::_destinationForRequest(const NCNotificationRequestRef& request) const {
    // The choice is made afresh from the request's options on each call and is not remembered.
    // Post, modify and withdraw therefore reach the same destination only while the full-screen
    // option of the request stays the same.
    return requestsFullScreen(request) ? modalDestination() : listDestination();
}

void KSFoyerNotificationDispatcher::_clearNotificationRequestsFromFoyer(const std::set<NCNotificationRequestRef>& requests) {
    const auto delegate = this->delegate().lock();
    // Without a delegate the clearing is dropped silently, as callers have no completion to be
    // told through.
    if (!delegate) {
        return;
    }
    // The lock screen lets them go alone: the notification centre keeps them.
    delegate->destinationRequestsClearingNotificationRequestsFromDestinations(
        *this, std::vector<NCNotificationRequestRef>(requests.begin(), requests.end()), {identifier()});
}
