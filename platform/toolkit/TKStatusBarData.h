#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The raw content of a status bar: which of its items are on and what they
// show. One fixed layout of 2,696 bytes, shared with the system-wide
// status-bar server: copied by value, compared byte for byte. Numbers are in
// native byte order; texts are UTF-8, NUL-terminated inside their field.
struct TKStatusBarData {
    static constexpr int kItemCount = 34;

    std::uint8_t itemIsEnabled[kItemCount];
    char timeString[64];
    std::int32_t gsmSignalStrengthRaw;
    std::int32_t gsmSignalStrengthBars;
    char serviceString[100];
    char serviceCrossfadeString[100];
    char serviceImages[2][100];
    char operatorDirectory[1024];
    std::uint32_t serviceContentType;
    std::int32_t wifiSignalStrengthRaw;
    std::int32_t wifiSignalStrengthBars;
    std::uint32_t dataNetworkType;
    std::int32_t batteryCapacity;
    std::uint32_t batteryState;
    char batteryDetailString[150];
    std::int32_t bluetoothBatteryCapacity;
    std::int32_t thermalColor;
    // Bit 0 thermal sunlight mode, bit 1 slow activity, bit 2 sync activity.
    std::uint8_t activityFlags;
    char activityDisplayId[256];
    // Bit 0 Bluetooth connected, bit 1 raw cellular signal, bit 2 raw Wi-Fi
    // signal, bit 3 location icon type, bit 4 quiet mode inactive.
    std::uint8_t connectionFlags;
    std::uint32_t tetheringConnectionCount;
    // Bit 0 battery saver active, bit 1 right-to-left, bit 2 lock.
    std::uint8_t deviceFlags;
    char breadcrumbTitle[256];
    char breadcrumbSecondaryTitle[256];
    char personName[100];
    char returnToAppBundleIdentifier[100];
    // Bit 0 electronic toll collection available, bit 1 Wi-Fi link warning.
    std::uint8_t linkFlags;

    static constexpr std::uint8_t kSyncActivity = 1 << 2;
};

static_assert(offsetof(TKStatusBarData, timeString) == 34);
static_assert(offsetof(TKStatusBarData, gsmSignalStrengthRaw) == 100);
static_assert(offsetof(TKStatusBarData, serviceContentType) == 1532);
static_assert(offsetof(TKStatusBarData, batteryDetailString) == 1556);
static_assert(offsetof(TKStatusBarData, bluetoothBatteryCapacity) == 1708);
static_assert(offsetof(TKStatusBarData, activityFlags) == 1716);
static_assert(offsetof(TKStatusBarData, connectionFlags) == 1973);
static_assert(offsetof(TKStatusBarData, tetheringConnectionCount) == 1976);
static_assert(offsetof(TKStatusBarData, deviceFlags) == 1980);
static_assert(offsetof(TKStatusBarData, personName) == 2493);
static_assert(offsetof(TKStatusBarData, linkFlags) == 2693);
static_assert(sizeof(TKStatusBarData) == 2696);

// A text field of the record, up to its terminator.
template <std::size_t Size> std::string TKStatusBarDataFieldText(const char (&field)[Size]) {
    return std::string(field, strnlen(field, Size));
}

// Status-bar actions posted with a record: what the bar should animate.
inline constexpr std::uint32_t kTKStatusBarActionServiceChanged = 1;
inline constexpr std::uint32_t kTKStatusBarActionBluetoothConnected = 2;
inline constexpr std::uint32_t kTKStatusBarActionAirplaneModeChanged = 4;
inline constexpr std::uint32_t kTKStatusBarActionServiceCrossfadeChanged = 8;
inline constexpr std::uint32_t kTKStatusBarActionQuietModeChanged = 16;
