/*
 * Merges a record of override values into live status-bar data. Item switches are copied one by
 * one under their flags. Every other field is copied as a block of bytes, found through a table
 * whose rows run parallel to the Field enumeration, so a field's flag number is also its row.
 */
#include "toolkit/TKStatusBarOverrideData.h"

#include <array>
#include <cstring>

namespace {

struct FieldSpan {
    std::size_t offset;
    std::size_t size;
};

// A row missing at the end of the table would still compile: std::array fills it with zeros, and
// that field would then copy no bytes. A new Field needs its row here at the same position.
#define TK_FIELD(name) FieldSpan{offsetof(TKStatusBarData, name), sizeof(TKStatusBarData::name)}
// Where each field lies in the record, in the order of the field list.
constexpr std::array<FieldSpan, TKStatusBarOverrideData::kFieldCount> kFieldSpans{
    TK_FIELD(timeString),
    TK_FIELD(gsmSignalStrengthRaw),
    TK_FIELD(gsmSignalStrengthBars),
    TK_FIELD(serviceString),
    TK_FIELD(serviceCrossfadeString),
    TK_FIELD(serviceImages),
    TK_FIELD(operatorDirectory),
    TK_FIELD(serviceContentType),
    TK_FIELD(wifiSignalStrengthRaw),
    TK_FIELD(wifiSignalStrengthBars),
    TK_FIELD(dataNetworkType),
    TK_FIELD(batteryCapacity),
    TK_FIELD(batteryState),
    TK_FIELD(batteryDetailString),
    TK_FIELD(bluetoothBatteryCapacity),
    TK_FIELD(thermalColor),
    TK_FIELD(activityFlags),
    TK_FIELD(activityDisplayId),
    TK_FIELD(connectionFlags),
    TK_FIELD(tetheringConnectionCount),
    TK_FIELD(deviceFlags),
    TK_FIELD(breadcrumbTitle),
    TK_FIELD(breadcrumbSecondaryTitle),
    TK_FIELD(personName),
    TK_FIELD(returnToAppBundleIdentifier),
    TK_FIELD(linkFlags),
};
#undef TK_FIELD

} // namespace

void TKStatusBarOverrideData::overrideItem(int item, bool enabled) {
    // Item 33 is the last valid one. Without this check, set() would throw for 34 or -1.
    if (item < 0 || item >= TKStatusBarData::kItemCount) {
        return;
    }
    overrideItemIsEnabled.set(static_cast<std::size_t>(item));
    values.itemIsEnabled[item] = enabled ? 1 : 0;
}

TKStatusBarData TKStatusBarOverrideData::appliedTo(const TKStatusBarData& live) const {
    TKStatusBarData data = live;
    for (int item = 0; item < TKStatusBarData::kItemCount; ++item) {
        if (overrideItemIsEnabled.test(static_cast<std::size_t>(item))) {
            data.itemIsEnabled[item] = values.itemIsEnabled[item];
        }
    }
    // Fields are copied by offset: flagging TimeString alone copies the 64 bytes from byte 34 on.
    auto* const to = reinterpret_cast<unsigned char*>(&data);
    const auto* const from = reinterpret_cast<const unsigned char*>(&values);
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (overrideField.test(field)) {
            std::memcpy(to + kFieldSpans[field].offset, from + kFieldSpans[field].offset, kFieldSpans[field].size);
        }
    }
    return data;
}
