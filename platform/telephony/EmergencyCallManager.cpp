/*
 * Forwards lookup and installation of the emergency-call manager to the PlatformBackend for this
 * type, keeping no state here.
 */
#include "telephony/EmergencyCallManager.h"

#include "foundation/PlatformBackend.h"

std::shared_ptr<EmergencyCallManager> EmergencyCallManager::loadedManager() {
    return PlatformBackend<EmergencyCallManager>::installed();
}

void EmergencyCallManager::install(std::shared_ptr<EmergencyCallManager> manager) {
    PlatformBackend<EmergencyCallManager>::install(std::move(manager));
}
