/*
 * Builds immutable notification requests and defines how they compare, hash and appear in logs. A
 * mutable record is filled first, then moved into a shared const object, so changing a request
 * means copying its fields out and building a new one. Equality looks at the fields, while the
 * hash takes just two identifiers from among them. Log text goes through a digest of the
 * identifier, and a separate function builds the content that stands in for a hidden preview.
 */
#include "usernotifications/NCNotificationRequest.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>

std::shared_ptr<const NCNotificationRequest>
NCNotificationRequest::notificationRequestWithRequestDestination(const std::string& destination) {
    // Shared by all calls in the process and raised before use, so the first request ends in 1,
    // the next in 2, and their identifiers differ.
    static unsigned long counter = 0;
    NCMutableNotificationRequest request;
    request.notificationIdentifier = "test-notification-" + std::to_string(++counter);
    request.sectionIdentifier = "com.orvane.test";
    request.content = {"Test Notification", "", "A notification for a performance test"};
    request.requestDestinations = {destination};
    return withMutableRequest(std::move(request));
}

std::shared_ptr<const NCNotificationRequest> NCNotificationRequest::withMutableRequest(
    NCMutableNotificationRequest request) {
    return std::make_shared<const NCNotificationRequest>(std::move(request));
}

namespace {

// Actions are told apart by identifier.
std::string actionIdentifier(const NCNotificationActionRef& action) { return action ? action->identifier() : std::string(); }

// Reduces the actions to comparable strings, keeping their order, so the same actions in another
// order compare as different. An environment with an empty list still gets its key and so differs
// from an absent one.
std::map<std::string, std::vector<std::string>>
supplementaryActionIdentifiers(const std::map<std::string, std::vector<NCNotificationActionRef>>& actions) {
    std::map<std::string, std::vector<std::string>> identifiers;
    for (const auto& [environment, list] : actions) {
        auto& names = identifiers[environment];
        for (const auto& action : list) {
            names.push_back(actionIdentifier(action));
        }
    }
    return identifiers;
}

} // namespace

// Actions count by identifier, so separate action objects with the same one match. The icon and
// attachment image compare by pointer: the same picture loaded twice makes two requests unequal.
// The bulletin takes no part.
bool NCNotificationRequest::operator==(const NCNotificationRequest& other) const {
    return _fields.notificationIdentifier == other._fields.notificationIdentifier &&
           _fields.sectionIdentifier == other._fields.sectionIdentifier &&
           _fields.parentSectionIdentifier == other._fields.parentSectionIdentifier &&
           _fields.subSectionIdentifiers == other._fields.subSectionIdentifiers && _fields.content == other._fields.content &&
           _fields.sound == other._fields.sound && _fields.options == other._fields.options &&
           _fields.requestDestinations == other._fields.requestDestinations &&
           _fields.context == other._fields.context && _fields.threadIdentifier == other._fields.threadIdentifier &&
           _fields.categoryIdentifier == other._fields.categoryIdentifier &&
           _fields.contactIdentifier == other._fields.contactIdentifier &&
           actionIdentifier(_fields.defaultAction) == actionIdentifier(other._fields.defaultAction) &&
           actionIdentifier(_fields.clearAction) == actionIdentifier(other._fields.clearAction) &&
           actionIdentifier(_fields.closeAction) == actionIdentifier(other._fields.closeAction) &&
           actionIdentifier(_fields.silenceAction) == actionIdentifier(other._fields.silenceAction) &&
           supplementaryActionIdentifiers(_fields.supplementaryActions) ==
               supplementaryActionIdentifiers(other._fields.supplementaryActions) &&
           _fields.audioMessage == other._fields.audioMessage;
}

std::vector<NCNotificationActionRef>
NCNotificationRequest::supplementaryActionsForEnvironment(const std::string& environment) const {
    const auto found = _fields.supplementaryActions.find(environment);
    return found == _fields.supplementaryActions.end() ? std::vector<NCNotificationActionRef>() : found->second;
}

bool NCNotificationRequest::isEqual(const Object& other) const {
    // An object of another type gives null here and so compares unequal.
    auto request = dynamic_cast<const NCNotificationRequest*>(&other);
    return request && *this == *request;
}

std::size_t NCNotificationRequest::hash() const {
    // Both strings also take part in equality, so equal requests hash alike. The shift keeps two
    // identical strings from cancelling to zero.
    return std::hash<std::string>{}(_fields.notificationIdentifier) ^
           (std::hash<std::string>{}(_fields.sectionIdentifier) << 1);
}

std::string NCNotificationRequest::description() const {
    return fmt::format("<NCNotificationRequest: {}; section: {}>", NCLogDigest(_fields.notificationIdentifier),
                       _fields.sectionIdentifier);
}

std::string NCLogDigest(const std::string& notificationIdentifier) {
    // FNV-1a: stable across runs, so one request can be followed through the log.
    std::uint32_t digest = 2166136261u;
    // Unsigned char keeps bytes above 127 from being sign-extended, and the product wraps at 32
    // bits. The identifier "a" gives E40C292C.
    for (unsigned char c : notificationIdentifier) {
        digest = (digest ^ c) * 16777619u;
    }
    return fmt::format("{:08X}", digest);
}

NCNotificationContent NCNotificationHiddenPreviewContent(const NCNotificationRequestRef& request) {
    // A null request returns just this placeholder title.
    NCNotificationContent hidden{"Notification", "", ""};
    if (request) {
        // Who sent it and when still show; its texts and pictures do not.
        hidden.header = request->content().header;
        hidden.icon = request->content().icon;
        hidden.date = request->content().date;
    }
    return hidden;
}
