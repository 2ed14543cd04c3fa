#pragma once

#include "foundation/Value.h"
#include "wifi/WiFiClient.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The simulated device's Wi-Fi hardware and service: the joined network
// comes from SimulatedWiFiLink, the rest (radio, devices, power, known
// networks, path monitor) is set here by simulation. A registry singleton,
// made on the main thread; simulation calls are main thread only, the
// clients' questions come from any thread. Wi-Fi is primary while powered and
// joined, reported at every link or power change unless the path monitor is
// stalled. Airplane mode takes the radio with it and gives it back as it was
// when airplane mode came on, unless a client asked for it on or off since.
class SimulatedWiFi final : public WiFiService {
public:
    static std::shared_ptr<SimulatedWiFi> sharedInstance();
    static std::shared_ptr<SimulatedWiFi> sharedInstanceIfExists();
    SimulatedWiFi();

    bool hasRadio() const override;
    std::vector<std::string> deviceNames() const override;
    bool isPowered() const override;
    std::optional<WiFiNetwork> currentNetwork() const override;
    Value linkProperty(std::string_view key) const override;
    std::vector<WiFiNetwork> knownNetworks() const override;
    void removeKnownNetwork(const WiFiNetwork& network) override;
    // The radio switches on the main queue's next turn.
    void requestPower(bool powered) override;
    Value clientProperty(std::string_view key) const override;
    void setClientProperty(std::string_view key, Value value) override;

    void setHasRadio(bool hasRadio);
    // The interface names of the devices; a change runs the attachment callbacks.
    void setDevices(std::vector<std::string> interfaceNames);
    void setPowered(bool powered);
    void setKnownNetworks(std::vector<WiFiNetwork> networks);
    // A stalled path monitor reports nothing.
    void setPathMonitorStalled(bool stalled);
    // The Wi-Fi service restarted.
    void restartServer();
    // The first device reports its link quality.
    void reportLinkQuality(Value report);

private:
    void _linkChanged();
    void _reportPath();
    void _airplaneModeChanged();

    mutable std::mutex _mutex;
    bool _hasRadio = true;
    std::vector<std::string> _devices{"en0"};
    bool _powered = true;
    std::vector<WiFiNetwork> _knownNetworks;
    std::map<std::string, Value, std::less<>> _properties;
    bool _pathMonitorStalled = false;
    bool _associated = false;
    WiFiNetwork _network;
    double _scaledRSSI = 0;
    std::int32_t _rssi = 0;
    std::shared_ptr<Object> _linkObservation;
    std::shared_ptr<Object> _airplaneModeObservation;
    // While airplane mode is on: the radio was powered as it came on.
    bool _poweredBeforeAirplaneMode = false;
};
