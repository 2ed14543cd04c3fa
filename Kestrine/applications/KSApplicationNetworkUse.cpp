/*
 * Keeps the data-usage bits of one application and decides, at activation, whether to ask the icon
 * models host for a launch alert. The setters share one path that starts from the bits in force,
 * so the first change carries the declared use over and alters a single bit. Only a real change is
 * stored and announced, and the alert check reads the same bits.
 */
#include "applications/KSApplicationNetworkUse.h"

#include "applications/KSApplication.h"
#include "applications/KSSMSApplication.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"

#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"

#include <string>

namespace {

// Launch alerts: the network needed in airplane mode, the cellular network during a call.
constexpr std::int32_t kLaunchAlertAirplaneMode = 1;
constexpr std::int32_t kLaunchAlertDuringCall = 2;
// The data connection type of a cellular data connection.
constexpr std::int32_t kCellularDataConnection = 8;

} // namespace

std::uint32_t KSApplicationNetworkUse::dataUsage() const {
    return _dataFlagsIsSet ? _dataUsage : _application.info()->networkUsageTypes();
}

void KSApplicationNetworkUse::setDataUsage(std::uint32_t flags) {
    // Worked out before the fields are overwritten; the first store after a reset counts as a
    // change even when the number is the same.
    const bool changed = !_dataFlagsIsSet || flags != _dataUsage;
    _dataUsage = flags;
    _dataFlagsIsSet = true;
    if (changed) {
        NotificationCenter::defaultCenter()->post(std::string(KSApplicationNetworkFlagsChangedNotification),
                                                  _application.sharedFromThis<KSApplication>(),
                                                  Value{{std::string(kKSNotificationKeyDisplayIdentifier),
                                                         Value(_application.bundleIdentifier())}});
    }
}

// With declared bits 3, turning Wi-Fi off stores 3 & ~2 = 1; turning it on changes nothing, so the
// declared use stays in force.
void KSApplicationNetworkUse::setDataUsageBit(std::uint32_t bit, bool set) {
    const std::uint32_t flags = dataUsage();
    if (((flags & bit) != 0) != set) {
        setDataUsage(set ? (flags | bit) : (flags & ~bit));
    }
}

void KSApplicationNetworkUse::setUsesEdgeNetwork(bool uses) {
    setDataUsageBit(kDataUsageCellular, uses);
}

void KSApplicationNetworkUse::setUsesWiFiNetwork(bool uses) {
    setDataUsageBit(kDataUsageWiFi, uses);
}

void KSApplicationNetworkUse::setUsesBackgroundNetwork(bool uses) {
    // Two starts and one stop leave 1, so the bit stays set until the last stop.
    _backgroundNetworkingCount = uses ? _backgroundNetworkingCount + 1
                                      : (_backgroundNetworkingCount > 0 ? _backgroundNetworkingCount - 1 : 0);
    setDataUsageBit(kDataUsageBackgroundNetworking, _backgroundNetworkingCount > 0);
}

void KSApplicationNetworkUse::processDidExit() {
    // Zeroed first, so the call below clears the bit however many starts were open.
    _backgroundNetworkingCount = 0;
    setUsesBackgroundNetwork(false);
}

void KSApplicationNetworkUse::showLaunchAlertsAtActivation() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (!host) {
        return;
    }
    const std::shared_ptr<KSApplication> application = _application.sharedFromThis<KSApplication>();
    const std::uint32_t usage = dataUsage();
    const KSModelsHost::NetworkConditions network = host->networkConditions();
    constexpr std::uint32_t kAnyNetwork = kDataUsageCellular | kDataUsageWiFi | kDataUsageCellNetwork;
    // Bit 4 warns even with Wi-Fi on; bits 1 and 2 only when Wi-Fi is off and the connection type
    // is not 8. If the host returns false, the call check still runs.
    if ((usage & kAnyNetwork) != 0 && network.airplaneMode &&
        ((usage & kDataUsageCellNetwork) != 0 ||
         (network.dataConnectionType != kCellularDataConnection && !network.wiFiPowered)) &&
        host->showLaunchAlertForApplicationType(application, kLaunchAlertAirplaneMode)) {
        return;
    }
    const bool dataDuringCalls = network.dataConnectionType >= 4 && network.dataConnectionType <= 9;
    if ((usage & kDataUsageCellular) != 0 && network.telephonyCallCount > 0 &&
        !application->isKindOf<KSSMSApplication>() && !dataDuringCalls) {
        host->showLaunchAlertForApplicationType(application, kLaunchAlertDuringCall);
    }
}
