#pragma once

#include <cstdint>

class KSApplication;

// How one application uses the network, and the launch alerts about it: the
// data-usage bits (1 it uses the cellular network, 2 Wi-Fi, 4 the cell
// network, only as its bundle declares, 8 it is doing background networking,
// while its count of background networking is above zero), until the first
// change the network use its bundle declares; a change posts
// KSApplicationNetworkFlagsChangedNotification. Each launch-alert type is
// shown once per record. Made by its KSApplication and reached through
// KSApplication::network(); main thread only.
class KSApplicationNetworkUse {
public:
    explicit KSApplicationNetworkUse(KSApplication& application) : _application(application) {}
    KSApplicationNetworkUse(const KSApplicationNetworkUse&) = delete;
    KSApplicationNetworkUse& operator=(const KSApplicationNetworkUse&) = delete;

    static constexpr std::uint32_t kDataUsageCellular = 1;
    static constexpr std::uint32_t kDataUsageWiFi = 2;
    static constexpr std::uint32_t kDataUsageCellNetwork = 4;
    static constexpr std::uint32_t kDataUsageBackgroundNetworking = 8;
    std::uint32_t dataUsage() const;
    void setUsesEdgeNetwork(bool uses);
    void setUsesWiFiNetwork(bool uses);
    // true counts background networking up, false down unless it is zero.
    void setUsesBackgroundNetwork(bool uses);
    // Back to the declared use, announcing nothing (at every suspension).
    void resetDataUsage() { _dataFlagsIsSet = false; }
    // The process exited: its background networking ended with it.
    void processDidExit();

    // true the first time a type is noted (the caller then shows it), false after.
    bool noteLaunchAlertShownForType(std::uint32_t type) {
        const bool shown = (_shownLaunchAlerts & type) != 0;
        _shownLaunchAlerts |= type;
        return !shown;
    }
    void resetLaunchAlertForType(std::uint32_t type) { _shownLaunchAlerts &= ~type; }
    // At a completed activation: warns, once per type, of an application that
    // needs the network while the device is in airplane mode, or the cellular
    // network during a call.
    void showLaunchAlertsAtActivation();

private:
    friend class KSApplicationTestApi;
    void setDataUsage(std::uint32_t flags);
    void setDataUsageBit(std::uint32_t bit, bool set);

    KSApplication& _application;
    std::uint32_t _dataUsage = 0;
    bool _dataFlagsIsSet = false;
    int _backgroundNetworkingCount = 0;
    std::uint32_t _shownLaunchAlerts = 0;
};
