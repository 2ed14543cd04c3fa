/*
 * Derives the status dictionary from the current power state. At level 100 on a weak external
 * charger, FullyCharged is true while ExternalChargeCapable is false; at level 0, charging alone
 * keeps AtCriticalLevel false.
 */
#include "power/PowerSource.h"

Value PowerSource::status() const {
    const PowerState& power = state();
    return Value{
        {"CurrentCapacity", power.batteryLevel},
        {"MaxCapacity", kMaximumBatteryLevel},
        {"ExternalConnected", power.externalPowerConnected},
        {"ExternalChargeCapable", power.externalPowerConnected && power.chargerCanCharge},
        {"IsCharging", power.charging},
        {"FullyCharged", power.externalPowerConnected && power.batteryLevel == kMaximumBatteryLevel},
        {"AtCriticalLevel", power.batteryLevel <= 0 && !power.charging}};
}
