/*
 * Turns an extension's point identifier into a type through a fixed table, and a type into a name
 * for display through a switch. The two are independent: a type can be found by the table and
 * still have no name of its own. A new type therefore needs an enumerator, a table row and a case
 * in the switch.
 */
#include "workspace/KSExtensionType.h"

#include "welkin/WKExtensionInfo.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// In the order they are compared: the intents interface before the plain intents service.
constexpr std::array<std::pair<std::string_view, KSExtensionType>, 20> kTypesByExtensionPoint{{
    {"com.orvane.services", KSExtensionType::ServiceNonUI},
    {"com.orvane.ui-services", KSExtensionType::ServiceUI},
    {"com.orvane.keyboard-service", KSExtensionType::Keyboard},
    {"com.orvane.fileprovider-ui", KSExtensionType::DocumentPicker},
    {"com.orvane.fileprovider-nonui", KSExtensionType::FileProvider},
    {"com.orvane.photo-editing", KSExtensionType::PhotoEditor},
    {"com.orvane.share-services", KSExtensionType::ShareService},
    {"com.orvane.widget-extension", KSExtensionType::Widget},
    {"com.orvane.bandkit", KSExtensionType::Bandkit},
    {"com.orvane.usernotifications.service", KSExtensionType::UserNotificationsNonUI},
    {"com.orvane.usernotifications.content-extension", KSExtensionType::UserNotificationsUI},
    {"com.orvane.ringkit.call-directory", KSExtensionType::RingkitDirectoryService},
    {"com.orvane.message-payload-provider", KSExtensionType::MessagesPayloadProvider},
    {"com.orvane.intents-ui-service", KSExtensionType::IntentsServiceUI},
    {"com.orvane.intents-service", KSExtensionType::IntentsServiceNonUI},
    {"com.orvane.broadcast-services", KSExtensionType::CastkitBroadcastService},
    {"com.orvane.Roamer.sharedlinks-service", KSExtensionType::CastkitBroadcastService},
    {"com.orvane.Roamer.content-blocker", KSExtensionType::ContentBlocker},
    {"com.orvane.quesa.index", KSExtensionType::SearchIndex},
    {"com.orvane.Tonebox-UI", KSExtensionType::ToneboxUI},
}};

} // namespace

// Walks the table from the top and returns at the first row whose identifier equals the whole of
// the extension's. There is no prefix matching, so "com.orvane.services" gives ServiceNonUI, while
// "com.orvane.services.extra" matches no row and gives Unknown. Two rows give
// CastkitBroadcastService, so the identifier cannot be recovered from the type.
KSExtensionType ks_type(const WKExtensionInfo& info) {
    for (const auto& [identifier, type] : kTypesByExtensionPoint) {
        if (info.typeIdentifier() == identifier) {
            return type;
        }
    }
    return KSExtensionType::Unknown;
}

std::string KSExtensionTypeDescription(KSExtensionType type) {
    switch (type) {
    case KSExtensionType::ServiceNonUI:
        return "Service(NonUI)";
    case KSExtensionType::ServiceUI:
        return "Service(UI)";
    case KSExtensionType::Keyboard:
        return "Keyboard";
    case KSExtensionType::DocumentPicker:
        return "DocumentPicker";
    case KSExtensionType::FileProvider:
        return "FileProvider";
    case KSExtensionType::PhotoEditor:
        return "PhotoEditor";
    case KSExtensionType::ShareService:
        return "ShareService";
    case KSExtensionType::Widget:
        return "Widget";
    case KSExtensionType::Bandkit:
        return "Bandkit";
    case KSExtensionType::UserNotificationsNonUI:
        return "UserNotifications(NonUI)";
    case KSExtensionType::UserNotificationsUI:
        return "UserNotifications(UI)";
    case KSExtensionType::RingkitDirectoryService:
        return "RingkitDirectoryService";
    case KSExtensionType::MessagesPayloadProvider:
        return "MessagesPayloadProvider";
    case KSExtensionType::IntentsServiceUI:
        return "IntentsService(UI)";
    case KSExtensionType::IntentsServiceNonUI:
        return "IntentsService(NonUI)";
    case KSExtensionType::CastkitBroadcastService:
        return "CastkitBroadcastService";
    // These are listed instead of using a default label, so that a compiler that warns about
    // unhandled enumerators points here when a type is added. ContentBlocker, for example, is
    // found by the table but leaves the switch here.
    case KSExtensionType::Unknown:
    case KSExtensionType::ContentBlocker:
    case KSExtensionType::SearchIndex:
    case KSExtensionType::ToneboxUI:
        break;
    }
    // Also reached by a number cast to the enum that has no enumerator, such as 10.
    return "(unknown)";
}
