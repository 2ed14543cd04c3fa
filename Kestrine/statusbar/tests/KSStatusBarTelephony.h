#pragma once

#include "base/KSShellServices.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/RunLoop.h"
#include "foundation/Value.h"
#include "simulator/SimulatedDevice.h"
#include "telephony/RadlRadioPreferences.h"
#include "telephony/RadlTelephonyServer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What the status bar's cellular items read: the telephony manager, over the
// simulated telephony server that these calls drive. Each change is settled
// before it returns.
namespace KSStatusBarTelephony {

inline std::shared_ptr<RadlTelephonyServer> server() { return RadlTelephonyServer::sharedInstance(); }

// A registration report: the display and cell statuses, and whether the
// device is registered without its radio (calling over Wi-Fi).
inline Value registration(std::string_view status, bool withoutCellular = false) {
    Value info{{std::string(Radl::KeyRegistrationStatus), Value(std::string(status))},
               {std::string(Radl::KeyDisplayStatus), Value(std::string(status))}};
    if (withoutCellular) {
        info.set(std::string(Radl::KeyForcedHome), Value(true));
    }
    return info;
}

inline Value dataStatus(std::string_view indicator, std::string_view technology = Radl::RATGSM) {
    return Value{{std::string(Radl::KeyDataIndicator), Value(std::string(indicator))},
                 {std::string(Radl::KeyRadioAccessTechnology), Value(std::string(technology))}};
}

// A phone registered at home with "Halden" in New Zealand, four bars at -90, on
// 4G (LTE), its SIM ready. The manager is made and settled. Without
// cellular telephony the phone is a data-only device.
inline std::shared_ptr<KSTelephonyManager> startRegisteredPhone(bool cellularTelephony = true) {
    const auto device = SimulatedDevice::sharedInstance();
    device->loadEmbeddedProfile("phone");
    if (!cellularTelephony) {
        DeviceProfile profile = *device->profile();
        profile.capabilities.set("CellularTelephonyCapability", Value(false));
        device->setProfile(profile);
    }
    const auto radl = server();
    radl->registrationInfo = registration(Radl::RegistrationStatusHome);
    radl->operatorName = "Halden";
    radl->lastKnownNetworkCountryCode = "530";
    radl->rawSignalStrength = -90;
    radl->signalStrengthBars = 4;
    radl->dataStatus = dataStatus(Radl::DataIndicator4G);
    const auto manager = KSShellServices::current().telephony().telephonyManager();
    RunLoop::runUntilIdle();
    return manager;
}

// The server reports a new registration. Losing service shows only after
// the manager's grace period, which this waits out.
inline void reportRegistration(std::string_view status, bool withoutCellular = false) {
    const auto radl = server();
    radl->registrationInfo = registration(status, withoutCellular);
    radl->post(Radl::RegistrationDisplayStatusChanged, radl->registrationInfo);
    RunLoop::advance(11);
}

inline void reportSIMStatus(std::string_view status) {
    const auto radl = server();
    radl->simStatus = std::string(status);
    radl->post(Radl::SIMStatusChange, Value{{std::string(Radl::KeySIMStatus), Value(std::string(status))}});
    RunLoop::runUntilIdle();
}

inline void reportSignal(std::int32_t raw, std::int32_t bars) {
    const auto radl = server();
    radl->rawSignalStrength = raw;
    radl->signalStrengthBars = bars;
    radl->post(Radl::SignalStrength, Value{{std::string(Radl::KeyRawSignalStrength), Value(raw)},
                                          {std::string(Radl::KeyGradedSignalStrength), Value(bars)}});
    RunLoop::runUntilIdle();
}

// The network's mobile country code ("505" is Australia), as a cell change
// makes the manager fetch it.
inline void reportMobileCountryCode(const std::string& code) {
    server()->lastKnownNetworkCountryCode = code;
    server()->post(Radl::RegistrationCellChanged);
    RunLoop::runUntilIdle();
}

// The data indicator; an empty one is no data connection.
inline void reportDataIndicator(std::string_view indicator, std::string_view technology = Radl::RATGSM) {
    const auto radl = server();
    radl->dataStatus = indicator.empty() ? Value() : dataStatus(indicator, technology);
    radl->post(Radl::RegistrationDataStatusChanged, radl->dataStatus);
    RunLoop::runUntilIdle();
}

inline void setAirplaneMode(bool enabled) {
    RadlRadioPreferences::setDeviceAirplaneMode(enabled);
    RunLoop::runUntilIdle();
}

inline void setTTY(bool enabled) {
    server()->softwareTTY = enabled;
    server()->post(Radl::TTYSettingsChanged);
    RunLoop::runUntilIdle();
}

inline void setVPN(bool active) {
    server()->vpnActive = active;
    server()->post(Radl::VPNActiveChanged);
    RunLoop::runUntilIdle();
}

inline void setCallForwarding(bool active) {
    server()->unconditionalCallForwarding = active;
    server()->post(Radl::UnconditionalCallForwardingIndicator);
    RunLoop::runUntilIdle();
}

// Internet sharing with `devices` hosts; zero ends it.
inline void setTethering(std::int32_t devices) {
    const auto radl = server();
    radl->sharingState = devices > 0 ? Value{{"InternalInterfaces", Value::array({Value{{"IPv4", Value(true)}}})},
                                             {"Hosts", Value{{"Current", Value(devices)}}}}
                                     : Value();
    radl->post(Radl::WirelessModemSharingChanged);
    RunLoop::runUntilIdle();
}

} // namespace KSStatusBarTelephony
