/*
 * Turns a call URL into an alert title and two buttons, and passes the chosen answer to the
 * requester. Both buttons go through one method, which uses up the completion and then closes the
 * alert. The video variant replaces only the button texts, which the shared set-up code reads
 * through virtual calls.
 */
#include "telephony/KSCallPermissionAlertItem.h"

#include "alerts/KSAlertController.h"
#include "icons/KSIconStrings.h"

// With the scheme removed, "//5551234567?x=1" loses its slashes, then its query, and is shown as
// "(555) 123-4567". A destination that is not exactly ten digits is shown as it stands after
// trimming.
std::string KSCallPermissionAlertItem::_displayedDestinationOfURL(const std::string& url) {
    const auto colon = url.find(':');
    // Only the first colon ends the scheme; a URL without one is used whole.
    std::string destination = colon == std::string::npos ? url : url.substr(colon + 1);
    while (destination.starts_with("/")) {
        destination.erase(0, 1);
    }
    if (const auto end = destination.find_first_of("?;"); end != std::string::npos) {
        destination.erase(end);
    }
    if (destination.size() == 10 && destination.find_first_not_of("0123456789") == std::string::npos) {
        return "(" + destination.substr(0, 3) + ") " + destination.substr(3, 3) + "-" + destination.substr(6);
    }
    return destination;
}

std::string KSCallPermissionAlertItem::alertTitle() const {
    return _displayedDestinationOfURL(_url);
}

std::string KSCallPermissionAlertItem::defaultActionTitle() const {
    return KSIconLocalizedString("CALL_PERMISSION_ALERT_CALL");
}

std::string KSCallPermissionAlertItem::cancelActionTitle() const {
    return KSIconLocalizedString("CALL_PERMISSION_ALERT_CANCEL");
}

void KSCallPermissionAlertItem::_answer(bool allowed) {
    // The completion is moved to a local and the member cleared before the call, because a
    // moved-from std::function has an unspecified value. A second answer, even one made from
    // inside the completion, then finds nothing to call. With an empty completion the alert still
    // closes.
    if (auto completion = std::move(_completion)) {
        _completion = nullptr;
        completion(allowed);
    }
    deactivateForButton();
}

void KSCallPermissionAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                   bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const std::weak_ptr<KSCallPermissionAlertItem> weakSelf = sharedFromThis<KSCallPermissionAlertItem>();
    alertController()->addAction(std::make_shared<TKAlertAction>(
        cancelActionTitle(), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_answer(false);
            }
        }));
    alertController()->addAction(std::make_shared<TKAlertAction>(
        defaultActionTitle(), TKAlertActionStyle::Default, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->_answer(true);
            }
        }));
}

std::string KSVideoPermissionAlertItem::defaultActionTitle() const {
    return KSIconLocalizedStringFromTable("VIDEO_PERMISSION_ALERT_CALL", "Conference");
}

std::string KSVideoPermissionAlertItem::cancelActionTitle() const {
    return KSIconLocalizedStringFromTable("VIDEO_PERMISSION_ALERT_CANCEL", "Conference");
}
