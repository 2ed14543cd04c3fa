#pragma once

#include <cstdint>
#include <string>

class WKExtensionInfo;

// What kind of extension a process is, from the extension point it serves;
// the workspace judges an extension's open-URL requests by it. 10 is never
// given; the shared-links service counts as a broadcast service.
enum class KSExtensionType : std::int64_t {
    Unknown = 0,
    ServiceNonUI = 1,
    ServiceUI = 2,
    Keyboard = 3,
    DocumentPicker = 4,
    FileProvider = 5,
    PhotoEditor = 6,
    ShareService = 7,
    Widget = 8,
    Bandkit = 9,
    ContentBlocker = 11,
    SearchIndex = 12,
    ToneboxUI = 13,
    UserNotificationsNonUI = 14,
    UserNotificationsUI = 15,
    RingkitDirectoryService = 16,
    MessagesPayloadProvider = 17,
    IntentsServiceNonUI = 18,
    IntentsServiceUI = 19,
    CastkitBroadcastService = 20,
};

// The type of the extension point `info` names; Unknown for any other point.
KSExtensionType ks_type(const WKExtensionInfo& info);
// "Widget", "UserNotifications(NonUI)", ...; "(unknown)" for the types that
// have no name of their own.
std::string KSExtensionTypeDescription(KSExtensionType type);
