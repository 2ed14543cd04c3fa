#include "statusbar/KSWiFiManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedWiFiLink.h"

namespace {

// The joined network's link, or none.
const SimulatedWiFiLinkState* joinedLink() {
    const auto link = SimulatedWiFiLink::sharedInstanceIfExists();
    return link && link->state().associated ? &link->state() : nullptr;
}

} // namespace

std::shared_ptr<KSWiFiManager> KSWiFiManager::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSWiFiManager>::get([] { return std::make_shared<KSWiFiManager>(); });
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
