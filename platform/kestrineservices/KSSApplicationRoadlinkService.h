#pragma once

#include <cstdint>
#include <string_view>

// The application service's requests about the car launcher of a vehicle:
// the message types and the keys of their payloads and replies.
enum class KSSApplicationRoadlinkServiceMessageType : std::int64_t {
    FetchIconState = 0,
    SetIconState = 1,
    ResetIconState = 2,
    FetchApplication = 3,
};

inline constexpr std::string_view kKSSApplicationRoadlinkServiceClientMessageKeyVehicleIdentifier =
    "vehicleIdentifier";
inline constexpr std::string_view kKSSApplicationRoadlinkServiceMessageKeyIconState = "iconState";
inline constexpr std::string_view kKSSApplicationRoadlinkServiceClientMessageKeyHiddenIcons = "hiddenIcons";
inline constexpr std::string_view kKSSApplicationServiceMessageKeyBundleIdentifier = "bundleIdentifier";
inline constexpr std::string_view kKSSApplicationRoadlinkServiceServerMessageKeyDisplayName = "displayName";
inline constexpr std::string_view kKSSApplicationRoadlinkServiceServerMessageKeyIconImage = "iconImage";
inline constexpr std::string_view kKSSApplicationRoadlinkServiceServerMessageKeyIconImageScale =
    "iconImageScale";
