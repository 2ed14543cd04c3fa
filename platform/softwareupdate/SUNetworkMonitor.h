#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Hears the network the software-update manager would download over change.
class SUNetworkMonitorObserver {
public:
    virtual ~SUNetworkMonitorObserver() = default;
    virtual void networkChangedFromNetworkTypeToNetworkType(std::int64_t from, std::int64_t to) = 0;
};

// The software-update manager's view of the device's network: none (0),
// cellular (1) or Wi-Fi (2). Simulated: a test or the device sets the type.
// Observers are held weakly and told on the calling (main) thread.
class SUNetworkMonitor final : public Object {
public:
    static constexpr std::int64_t kNetworkTypeNone = 0;
    static constexpr std::int64_t kNetworkTypeCellular = 1;
    static constexpr std::int64_t kNetworkTypeWiFi = 2;

    static std::shared_ptr<SUNetworkMonitor> sharedInstance();

    SUNetworkMonitor() = default;

    std::int64_t currentNetworkType() const { return _networkType; }
    // "None", "Cellular", "WiFi"; "Unknown" for any other value.
    static std::string nameForNetworkType(std::int64_t type);

    // An observer is added once; nil is ignored.
    void addObserver(const std::shared_ptr<SUNetworkMonitorObserver>& observer);
    void removeObserver(const SUNetworkMonitorObserver* observer);

    // Simulation: the network changes; the observers hear of a change only.
    void setNetworkType(std::int64_t type);

private:
    std::int64_t _networkType = kNetworkTypeWiFi;
    std::vector<std::weak_ptr<SUNetworkMonitorObserver>> _observers;
};
