#pragma once

#include "simulator/SimulatedStateSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The state of the identification module (SIM) as the modem reports it.
enum class SimulatedSIMStatus {
    Unknown, // the modem has not said yet
    NotInserted,
    Ready,
    PINLocked,
    PUKLocked,
    PermanentlyLocked,
    MemoryFailure,
};

// The kind of the current data connection.
enum class SimulatedDataConnectionType : std::int32_t {
    None = 0,
    OneX = 1,
    GPRS = 2,
    EDGE = 3,
    UMTS = 4,
    HSDPA = 5,
    LTEShownAs4G = 6,
    LTE = 7,
    Bluetooth = 8,
    WiFi = 9,
    Unavailable = 10,
};

// Whether `type` is a data connection at all.
inline bool SimulatedIsDataConnection(SimulatedDataConnectionType type) {
    return type != SimulatedDataConnectionType::None && type != SimulatedDataConnectionType::Unavailable;
}

// What the cellular modem and its network report. Registration statuses:
// 0 not registered, 1 searching, 2 registered, 3 denied, 4 emergency calls only.
struct SimulatedCellularState {
    bool airplaneMode = false;
    bool hasCellularTelephony = true;
    // The cellular radio is switched on (off on a data-only plan without service).
    bool radioActive = true;
    // The network can only be used with an identification module.
    bool needsIdentificationModule = true;
    SimulatedSIMStatus simStatus = SimulatedSIMStatus::Ready;
    std::int32_t registrationStatus = 2;
    std::int32_t cellRegistrationStatus = 2;
    // In airplane mode, registered over Wi-Fi calling without the radio.
    bool registeredWithoutCellular = false;
    std::string operatorName;
    // Lower-case, as the network gives it ("au").
    std::string lastKnownNetworkCountryCode;
    std::int32_t signalStrengthRaw = 0;
    std::int32_t signalStrengthBars = 0;
    SimulatedDataConnectionType dataConnectionType = SimulatedDataConnectionType::None;
    bool usingSlowDataConnection = false;
    bool usingVPNConnection = false;
    bool ttyEnabled = false;
    bool callForwardingActive = false;
    // The cellular connection is shared with other devices.
    bool networkTethering = false;
    std::uint32_t networkTetheredDevices = 0;

    bool operator==(const SimulatedCellularState& other) const = default;
};

// The simulated device's cellular modem: a device without one has no shared
// instance.
class SimulatedCellularModem final : public SimulatedStateSource<SimulatedCellularModem, SimulatedCellularState> {
public:
    static constexpr std::string_view kDidChangeNotification = "SimulatedCellularModemDidChangeNotification";
};
