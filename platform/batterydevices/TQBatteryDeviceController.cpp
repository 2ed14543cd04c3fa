#include "batterydevices/TQBatteryDeviceController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "power/PowerSource.h"

#include <algorithm>

namespace {

Logger& logBattery() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.batterydevices", "Devices");
    return logger;
}

const std::shared_ptr<DispatchQueue>& handlerQueue() {
    static const auto queue = DispatchQueue::serial("com.orvane.batterydevices.handlers");
    return queue;
}

TQBatteryDevice::State internalBatteryState() {
    const auto& power = PowerSource::current()->state();
    TQBatteryDevice::State state;
    state.identifier = TQBatteryDeviceController::kInternalBatteryIdentifier;
    state.name = "Battery";
    state.internal = true;
    state.powerSource = true;
    state.charging = power.charging;
    state.percentCharge = power.batteryLevel;
    return state;
}

} // namespace

std::shared_ptr<TQBatteryDeviceController> TQBatteryDeviceController::sharedInstance() {
    return SharedInstance<TQBatteryDeviceController>::get([] {
        auto controller = std::make_shared<TQBatteryDeviceController>();
        controller->_startFollowingPowerSource();
        return controller;
    });
}

std::shared_ptr<TQBatteryDeviceController> TQBatteryDeviceController::sharedInstanceIfExists() {
    return SharedInstance<TQBatteryDeviceController>::ifExists();
}

TQBatteryDeviceController::TQBatteryDeviceController() = default;

TQBatteryDeviceController::~TQBatteryDeviceController() {
    if (_powerSourceToken) {
        NotificationCenter::defaultCenter()->removeObserver(_powerSourceToken);
    }
}

void TQBatteryDeviceController::_startFollowingPowerSource() {
    KS_ASSERT_MAIN_THREAD();
    _devices.push_back(std::make_shared<const TQBatteryDevice>(internalBatteryState()));
    const std::weak_ptr<TQBatteryDeviceController> weakSelf = sharedFromThis<TQBatteryDeviceController>();
    _powerSourceToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(PowerSource::kDidChangeNotification), nullptr, DispatchQueue::main(),
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateInternalBattery();
            }
        });
}

void TQBatteryDeviceController::_updateInternalBattery() {
    _setDevice(kInternalBatteryIdentifier, internalBatteryState());
}

std::vector<std::shared_ptr<const TQBatteryDevice>> TQBatteryDeviceController::connectedDevices() const {
    std::lock_guard lock(_mutex);
    return _devices;
}

void TQBatteryDeviceController::addDeviceChangeHandlerWithIdentifier(DeviceChangeHandler handler,
                                                                     const std::string& identifier) {
    KS_PARAMETER_ASSERT(handler != nullptr);
    std::lock_guard lock(_mutex);
    auto shared = std::make_shared<const DeviceChangeHandler>(std::move(handler));
    const auto existing = std::find_if(_handlers.begin(), _handlers.end(),
                                       [&](const auto& entry) { return entry.first == identifier; });
    if (existing != _handlers.end()) {
        existing->second = std::move(shared);
    } else {
        _handlers.emplace_back(identifier, std::move(shared));
    }
}

void TQBatteryDeviceController::removeDeviceChangeHandlerWithIdentifier(const std::string& identifier) {
    std::lock_guard lock(_mutex);
    std::erase_if(_handlers, [&](const auto& entry) { return entry.first == identifier; });
}

bool TQBatteryDeviceController::hasDeviceChangeHandlerWithIdentifier(const std::string& identifier) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_handlers.begin(), _handlers.end(),
                       [&](const auto& entry) { return entry.first == identifier; });
}

std::optional<std::string>
TQBatteryDeviceController::connectAccessoryDevice(const TQBatteryDevice::State& state) {
    KS_ASSERT_MAIN_THREAD();
    std::optional<std::string> refusal;
    if (state.identifier.empty()) {
        refusal = "an accessory battery needs an identifier";
    } else if (state.identifier == kInternalBatteryIdentifier || state.internal) {
        refusal = "an accessory battery is not the device's own battery";
    } else if (state.percentCharge < 0 || state.percentCharge > 100) {
        refusal = "a charge is 0 to 100 percent, not " + std::to_string(state.percentCharge);
    }
    if (refusal) {
        logBattery().error("Refusing the accessory battery %{public}@: %{public}@", state.identifier,
                           *refusal);
        return refusal;
    }
    _setDevice(state.identifier, state);
    return std::nullopt;
}

void TQBatteryDeviceController::disconnectAccessoryDeviceWithIdentifier(const std::string& identifier) {
    KS_ASSERT_MAIN_THREAD();
    if (identifier != kInternalBatteryIdentifier) {
        _setDevice(identifier, std::nullopt);
    }
}

void TQBatteryDeviceController::_setDevice(const std::string& identifier,
                                           std::optional<TQBatteryDevice::State> state) {
    std::shared_ptr<const TQBatteryDevice> changed;
    std::vector<std::shared_ptr<const DeviceChangeHandler>> handlers;
    {
        std::lock_guard lock(_mutex);
        const auto existing = std::find_if(_devices.begin(), _devices.end(), [&](const auto& device) {
            return device->identifier() == identifier;
        });
        if (!state) {
            if (existing == _devices.end()) {
                return;
            }
            changed = *existing;
            _devices.erase(existing);
        } else {
            auto device = std::make_shared<const TQBatteryDevice>(*state);
            if (existing != _devices.end()) {
                if ((*existing)->state() == device->state()) {
                    return;
                }
                *existing = device;
            } else {
                _devices.push_back(device);
            }
            changed = std::move(device);
        }
        for (const auto& entry : _handlers) {
            handlers.push_back(entry.second);
        }
    }
    logBattery().info("Battery device %{public}@ %{public}@", changed->description(),
                      state ? "changed" : "disconnected");
    for (const auto& handler : handlers) {
        handlerQueue()->async([handler, changed] { (*handler)(changed); });
    }
}
