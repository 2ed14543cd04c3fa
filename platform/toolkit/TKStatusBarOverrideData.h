#pragma once

#include "toolkit/TKStatusBarData.h"

#include <bitset>
#include <cstddef>

// What a status bar shows instead of the live status-bar data: a record of
// values, one flag per item saying that the item's on/off state is taken
// from it, and one flag per data field saying that the field's value is.
// Items and fields not flagged follow the live data. Made all zero: nothing
// overridden. Copied by value.
struct TKStatusBarOverrideData {
    // The data fields of the record, in its order.
    enum class Field : std::size_t {
        TimeString,
        GSMSignalStrengthRaw,
        GSMSignalStrengthBars,
        ServiceString,
        ServiceCrossfadeString,
        ServiceImages,
        OperatorDirectory,
        ServiceContentType,
        WiFiSignalStrengthRaw,
        WiFiSignalStrengthBars,
        DataNetworkType,
        BatteryCapacity,
        BatteryState,
        BatteryDetailString,
        BluetoothBatteryCapacity,
        ThermalColor,
        ActivityFlags,
        ActivityDisplayId,
        ConnectionFlags,
        TetheringConnectionCount,
        DeviceFlags,
        BreadcrumbTitle,
        BreadcrumbSecondaryTitle,
        PersonName,
        ReturnToAppBundleIdentifier,
        LinkFlags,
    };
    static constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::LinkFlags) + 1;

    TKStatusBarData values{};
    std::bitset<TKStatusBarData::kItemCount> overrideItemIsEnabled;
    std::bitset<kFieldCount> overrideField;

    // Takes the item's on/off state from here; an item out of range is
    // ignored.
    void overrideItem(int item, bool enabled);
    void setOverridesField(Field field, bool overrides) {
        overrideField.set(static_cast<std::size_t>(field), overrides);
    }
    bool overridesField(Field field) const { return overrideField.test(static_cast<std::size_t>(field)); }
    // Nothing flagged: the live data shows as it is.
    bool isEmpty() const { return overrideItemIsEnabled.none() && overrideField.none(); }

    // The live data with the flagged items and fields replaced by these values.
    TKStatusBarData appliedTo(const TKStatusBarData& live) const;
};
