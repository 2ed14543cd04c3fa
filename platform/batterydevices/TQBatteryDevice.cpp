#include "batterydevices/TQBatteryDevice.h"

#include <algorithm>

TQBatteryDevice::TQBatteryDevice(State state) : _state(std::move(state)) {
    _state.percentCharge = std::clamp(_state.percentCharge, 0, 100);
}

std::string TQBatteryDevice::description() const {
    return "<TQBatteryDevice: " + _state.identifier + " \"" + _state.name + "\" " +
           std::to_string(_state.percentCharge) + "%" + (_state.internal ? " internal" : "") +
           (_state.powerSource ? " power-source" : "") + (_state.charging ? " charging" : "") + ">";
}
