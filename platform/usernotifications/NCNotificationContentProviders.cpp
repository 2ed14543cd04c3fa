#include "usernotifications/NCNotificationContentProviders.h"

#include <fmt/format.h>

#include <algorithm>

// _coalesced copies the member, not the moved-from parameter, so _request must stay declared
// before it.
NCNotificationHiddenPreviewContentProvider::NCNotificationHiddenPreviewContentProvider(NCNotificationRequestRef request)
    : _request(std::move(request)), _coalesced{_request} {}

void NCNotificationHiddenPreviewContentProvider::removeCoalescedNotificationRequest(
    const NCNotificationRequestRef& request) {
    // Only the list shrinks; _request stays, so the header, icon and date shown do not change.
    std::erase_if(_coalesced, [&](const NCNotificationRequestRef& coalesced) {
        return coalesced->notificationIdentifier() == request->notificationIdentifier();
    });
}

void NCNotificationHiddenPreviewContentProvider::coalesceHiddenNotificationRequest(
    const NCNotificationRequestRef& request) {
    _request = request;
    _coalesced.push_back(request);
}

NCNotificationContent NCNotificationHiddenPreviewContentProvider::content() const {
    const auto& shown = _request->content();
    NCNotificationContent content;
    // Given three requests the text is "3 Notifications"; with two removed it is "Notification",
    // as it is for an empty list.
    content.message = _coalesced.size() > 1 ? fmt::format("{} Notifications", _coalesced.size()) : "Notification";
    content.header = shown.header;
    content.icon = shown.icon;
    content.date = shown.date;
    return content;
}

std::string NCNotificationHiddenPreviewContentProvider::description() const {
    return fmt::format("<NCNotificationHiddenPreviewContentProvider: {}; coalesced: {}>",
                       NCLogDigest(_request->notificationIdentifier()), _coalesced.size());
}

std::string NCNotificationPhoneCoalescingContentProvider::description() const {
    return fmt::format("<NCNotificationPhoneCoalescingContentProvider: {}>", NCLogDigest(_request->notificationIdentifier()));
}
