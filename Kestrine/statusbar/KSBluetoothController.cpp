/*
 * Keeps a copy of the radio's paired devices and compares it with the radio's state at each
 * change, to choose which notifications to post. startWatchingForDevices fills the copy and adds
 * the observers; _radioDidChange then leads to connectionChanged or batteryChanged, and the
 * queries answer from the copy. An empty _devices optional means not watching, which differs from
 * an empty list of devices. A docked headset is asked of the status bar's host instead and takes
 * precedence over the copy.
 */
#include "statusbar/KSBluetoothController.h"

#include "audio/AudioRoutes.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "statusbar/KSStatusBarHost.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083152;
constexpr std::uint32_t kTracePointMade = 730083156;
constexpr const char* kHeadsetDockStatusChangedNotification = "KSUIHeadsetDockStatusChangedNotification";

// What the status bar asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSStatusBarHost>& statusBarHost() {
    return KSShellServices::current().statusBar().statusBarHost();
}

const BluetoothRadioState& radioState() {
    return BluetoothRadio::current()->state();
}

void post(std::string_view name) {
    NotificationCenter::defaultCenter()->post(std::string(name));
}

// The same devices, each as connected and with the same services, whatever their batteries say.
bool sameConnections(const std::vector<BluetoothDevice>& a, const std::vector<BluetoothDevice>& b) {
    // The order of the devices counts too, so the same devices listed in another order are taken
    // as a change of connections.
    return std::ranges::equal(a, b, [](const BluetoothDevice& x, const BluetoothDevice& y) {
        return x.address == y.address && x.type == y.type && x.connected == y.connected &&
               x.supportsBatteryLevel == y.supportsBatteryLevel && x.connectedServices == y.connectedServices;
    });
}

} // namespace

std::shared_ptr<KSBluetoothController> KSBluetoothController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto controller = std::make_shared<KSBluetoothController>();
    KSTracePoint(kTracePointMade);
    return controller;
}

std::shared_ptr<KSBluetoothController> KSStatusBarServices::bluetoothController() {
    return _made(_bluetoothController, &KSBluetoothController::create);
}

KSBluetoothController::~KSBluetoothController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSBluetoothController::startWatchingForDevices() {
    KS_ASSERT_MAIN_THREAD();
    // Stopping first drops the earlier observers, so starting twice doesn't handle each
    // notification twice.
    stopWatchingForDevices();
    _devices = radioState().pairedDevices;
    _radioConnected = radioState().connected;
    // The state present at the start is the baseline: a voice command already under way is not
    // announced to the host, since only a differing address is reported later.
    _voiceCommandDeviceAddress = radioState().voiceCommandDeviceAddress;
    const std::weak_ptr<KSBluetoothController> weakSelf = sharedFromThis<KSBluetoothController>();
    NotificationCenter::defaultCenter()->addObserver(weakSelf, kHeadsetDockStatusChangedNotification, nullptr,
                                                     [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->noteDevicesChanged();
                                                         }
                                                     });
    NotificationCenter::defaultCenter()->addObserver(weakSelf,
                                                     std::string(BluetoothRadio::kDidChangeNotification),
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto self = weakSelf.lock()) {
                                                             self->_radioDidChange();
                                                         }
                                                     });
    noteDevicesChanged();
}

void KSBluetoothController::stopWatchingForDevices() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Resetting the optional is what makes isWatchingForDevices() false and the device queries
    // return nullptr. Pointers they returned earlier no longer hold after this.
    _devices.reset();
}

void KSBluetoothController::_radioDidChange() {
    KS_ASSERT_MAIN_THREAD();
    const BluetoothRadioState& state = radioState();
    if (!_devices) {
        return;
    }
    // Voice command changes are handled apart from the device comparison, so one radio change can
    // report both.
    if (state.voiceCommandDeviceAddress != _voiceCommandDeviceAddress) {
        _voiceCommandDeviceDidChange(state.voiceCommandDeviceAddress);
    }
    // The connections are compared first because a connection change covers a battery change that
    // comes with it. If a headset goes from 80 to 70 percent and stays connected, sameConnections
    // is true but the lists differ, so just the battery branch runs.
    if (state.connected != _radioConnected || !sameConnections(state.pairedDevices, *_devices)) {
        connectionChanged();
    } else if (state.pairedDevices != *_devices) {
        // The copy is replaced before the notifications go out, so that listeners asking
        // batteryLevel() get the new level.
        _devices = state.pairedDevices;
        batteryChanged();
    }
}

void KSBluetoothController::_voiceCommandDeviceDidChange(const std::string& address) {
    // The lookup uses the radio's current list, not _devices, which still holds the earlier one at
    // this point. A device that is no longer paired gives nullopt.
    const auto deviceWithAddress = [](const std::string& wanted) -> std::optional<BluetoothDevice> {
        const auto& devices = radioState().pairedDevices;
        const auto found = std::ranges::find_if(
            devices, [&wanted](const BluetoothDevice& device) { return device.address == wanted; });
        return found == devices.end() ? std::nullopt : std::optional<BluetoothDevice>(*found);
    };
    // The new address is stored before the host is called, and the old one is kept for the ending.
    // Going from device A to device B therefore reports A's end first and B's start second; going
    // from A to none reports the end alone.
    const std::string ended = std::exchange(_voiceCommandDeviceAddress, address);
    const auto& host = statusBarHost();
    if (!ended.empty() && host) {
        host->bluetoothDeviceEndedVoiceControl(deviceWithAddress(ended));
    }
    if (!address.empty()) {
        KSLogCommon().info("Bluetooth device voice control initiated: %@", address);
        if (host) {
            host->bluetoothDeviceInitiatedVoiceControl(deviceWithAddress(address));
        }
    }
}

void KSBluetoothController::connectionChanged() {
    KS_ASSERT_MAIN_THREAD();
    _devices = radioState().pairedDevices;
    _radioConnected = radioState().connected;
    // Listeners of this first notification run before tethering is worked out again. Those that
    // need tetheringConnected() up to date should wait for the connection notification, which is
    // posted last.
    noteDevicesChanged();
    _updateTetheringConnected();
    post(KSBluetoothConnectionChangedNotification);
}

void KSBluetoothController::batteryChanged() {
    KS_ASSERT_MAIN_THREAD();
    updateBattery();
    noteDevicesChanged();
}

void KSBluetoothController::noteDevicesChanged() {
    post(KSBluetoothBatteryAvailabilityChangedNotification);
}

void KSBluetoothController::updateBattery() {
    post(KSBluetoothBatteryLevelChangedNotification);
}

void KSBluetoothController::_updateTetheringConnected() {
    _tetheringConnected = _devices && std::ranges::any_of(*_devices, [](const BluetoothDevice& device) {
                              // The services are a bit mask: 0x1800 & 0x1000 gives 0x1000, so the
                              // device counts, while 0x0800 gives 0.
                              return (device.connectedServices & kTetheringService) != 0;
                          });
}

const BluetoothDevice* KSBluetoothController::firstBTDeviceToReportBatteryLevel() const {
    if (!_devices) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(*_devices, [](const BluetoothDevice& device) {
        return device.supportsBatteryLevel && device.connected;
    });
    // The pointer leads into _devices, so use it at once: the next radio change, start or stop may
    // replace the list.
    return found == _devices->end() ? nullptr : &*found;
}

bool KSBluetoothController::canReportBatteryLevel() const {
    const auto& host = statusBarHost();
    return (host && host->isHeadsetDocked()) || firstBTDeviceToReportBatteryLevel() != nullptr;
}

std::int32_t KSBluetoothController::batteryLevel() const {
    const auto& host = statusBarHost();
    if (host && host->isHeadsetDocked()) {
        // With a docked headset at 80 and a connected Bluetooth device at 55 the answer is 80. The
        // order matches canReportBatteryLevel(), which tells a real level of 0 from the 0 given
        // without a device.
        return host->headsetBatteryCapacity();
    }
    const BluetoothDevice* device = firstBTDeviceToReportBatteryLevel();
    return device ? device->batteryLevel : 0;
}

const BluetoothDevice* KSBluetoothController::deviceForAudioRoute(const AudioRoute& route) const {
    if (!_devices) {
        return nullptr;
    }
    // Connection is not checked here: a paired device whose address matches the route is returned
    // even when it is not connected. The pointer is as short-lived as that of
    // firstBTDeviceToReportBatteryLevel().
    const auto found = std::ranges::find_if(
        *_devices, [&route](const BluetoothDevice& device) { return route.matchesUID(device.address); });
    return found == _devices->end() ? nullptr : &*found;
}
