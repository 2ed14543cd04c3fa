#include "statusbar/KSWiFiManager.h"

#include "core/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedWiFiLink.h"

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083520;
constexpr std::uint32_t kTracePointMade = 730083524;

// The joined network's link, or none.
const SimulatedWiFiLinkState* joinedLink() {
    const auto link = SimulatedWiFiLink::sharedInstanceIfExists();
    return link && link->state().associated ? &link->state() : nullptr;
}

} // namespace

std::shared_ptr<KSWiFiManager> KSWiFiManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSWiFiManager>::get([] {
        KSTracePoint(kTracePointWillBeMade);
        auto manager = std::make_shared<KSWiFiManager>();
        KSTracePoint(kTracePointMade);
        return manager;
    });
}

std::shared_ptr<KSWiFiManager> KSWiFiManager::sharedInstanceIfExists() {
    return SharedInstance<KSWiFiManager>::ifExists();
}

std::int32_t KSWiFiManager::signalStrengthBars() const {
    const auto* link = joinedLink();
    return link ? link->signalStrengthBars : 0;
}

std::int32_t KSWiFiManager::signalStrengthRSSI() const {
    const auto* link = joinedLink();
    return link ? link->signalStrengthRSSI : 0;
}

bool KSWiFiManager::isAssociatedToNorrixHotspot() const {
    const auto* link = joinedLink();
    return link && link->personalHotspot;
}
