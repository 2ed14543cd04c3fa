#include "statusbar/KSBluetoothController.h"

#include "base/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedAudioRoutes.h"
#include "simulator/SimulatedBluetoothRadio.h"

namespace {

const std::vector<SimulatedBluetoothDevice>& pairedDevices() {
    static const std::vector<SimulatedBluetoothDevice> none;
    const auto radio = SimulatedBluetoothRadio::sharedInstanceIfExists();
    return radio ? radio->state().pairedDevices : none;
}

constexpr std::uint32_t kTracePointWillBeMade = 730083152;
constexpr std::uint32_t kTracePointMade = 730083156;

} // namespace

std::shared_ptr<KSBluetoothController> KSBluetoothController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBluetoothController>::get([] {
        KSTracePoint(kTracePointWillBeMade);
        auto controller = std::make_shared<KSBluetoothController>();
        KSTracePoint(kTracePointMade);
        return controller;
    });
}

std::shared_ptr<KSBluetoothController> KSBluetoothController::sharedInstanceIfExists() {
    return SharedInstance<KSBluetoothController>::ifExists();
}

const SimulatedBluetoothDevice* KSBluetoothController::firstBTDeviceToReportBatteryLevel() const {
    for (const SimulatedBluetoothDevice& device : pairedDevices()) {
        if (device.supportsBatteryLevel && device.connected) {
            return &device;
        }
    }
    return nullptr;
}

std::int32_t KSBluetoothController::batteryLevel() const {
    const SimulatedBluetoothDevice* device = firstBTDeviceToReportBatteryLevel();
    return device ? device->batteryLevel : 0;
}

const SimulatedBluetoothDevice* KSBluetoothController::deviceForAudioRoute(const SimulatedAudioRoute& route) const {
    for (const SimulatedBluetoothDevice& device : pairedDevices()) {
        if (route.matchesUID(device.address)) {
            return &device;
        }
    }
    return nullptr;
}
