#pragma once

#include <cstdint>
#include <string_view>

// The shell's application service, beside the car launcher's requests
// (KSSApplicationRoadlinkService.h): its name, the kinds of its other
// messages, the keys of their payloads and replies, and the entitlements its
// delegates check.
inline constexpr std::string_view KSSApplicationServiceIdentifier = "com.orvane.kestrine.application-server";

enum class KSSApplicationServiceMessageType : std::int64_t {
    FetchWhitePointAdaptivityStyle = 4,
    FetchRemovability = 5,
    SetRemovalAllowed = 6,
    FetchApplicationShortcutItems = 7,
    UpdateDynamicApplicationShortcutItems = 8,
};

inline constexpr std::string_view kKSSApplicationAmbrelServiceClientMessageKeyDisplayId = "displayId";
inline constexpr std::string_view kKSSApplicationAmbrelServiceServerMessageKeyWhitePointAdaptivityStyle =
    "whitePointAdaptivityStyle";
inline constexpr std::string_view kKSSApplicationRemovabilityServiceClientMessageKeyAllowed = "allowed";
inline constexpr std::string_view kKSSApplicationRemovabilityServiceServerMessageKeyRemovability =
    "removability";
inline constexpr std::string_view kKSSApplicationShortcutServiceClientMessageKeyItemTypes = "itemTypes";
inline constexpr std::string_view
    kKSSApplicationShortcutServiceClientMessageKeyDynamicApplicationShortcutItems =
        "dynamicApplicationShortcutItems";
inline constexpr std::string_view kKSSApplicationShortcutServiceServerMessageKeyResult = "result";

// What the removability service answers.
enum class KSSApplicationRemovability : std::int64_t {
    Unknown = 0,
    Removable = 1,
    RemovalNotAllowed = 2,
    NotRemovable = 3,
};

// Lets a process ask and set the removability of other applications than its own.
inline constexpr std::string_view KSSApplicationRemovabilityServiceProxyEntitlement =
    "com.orvane.kestrine.application-removability.proxy";
// Lets a process read and set other applications' shortcut items, and set
// items that launch another application.
inline constexpr std::string_view KSSApplicationShortcutServiceFullAccessEntitlement =
    "com.orvane.kestrine.application-shortcuts.full-access";
// Lets a process give its shortcut items icons of its own images.
inline constexpr std::string_view KSSApplicationShortcutServiceCustomImageEntitlement =
    "com.orvane.kestrine.application-shortcuts.custom-image";

// The item kinds a shortcut fetch asks for.
inline constexpr std::uint64_t KSSApplicationShortcutItemTypeStatic = 1;
inline constexpr std::uint64_t KSSApplicationShortcutItemTypeDynamic = 2;
