#include "statusbar/KSBluetoothController.h"

#include "audio/AudioRoutes.h"
#include "base/KSTracePointSink.h"
#include "bluetooth/BluetoothRadio.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

const std::vector<BluetoothDevice>& pairedDevices() {
    return BluetoothRadio::current()->state().pairedDevices;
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

const BluetoothDevice* KSBluetoothController::firstBTDeviceToReportBatteryLevel() const {
    for (const BluetoothDevice& device : pairedDevices()) {
        if (device.supportsBatteryLevel && device.connected) {
            return &device;
        }
    }
    return nullptr;
}

std::int32_t KSBluetoothController::batteryLevel() const {
    const BluetoothDevice* device = firstBTDeviceToReportBatteryLevel();
    return device ? device->batteryLevel : 0;
}

const BluetoothDevice* KSBluetoothController::deviceForAudioRoute(const AudioRoute& route) const {
    for (const BluetoothDevice& device : pairedDevices()) {
        if (route.matchesUID(device.address)) {
            return &device;
        }
    }
    return nullptr;
}
