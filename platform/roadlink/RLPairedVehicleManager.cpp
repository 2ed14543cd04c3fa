/*
 * Managers hold no vehicles themselves: they copy out one shared list, so replacing it does not
 * alter a list a caller already has.
 */
#include "roadlink/RLPairedVehicleManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

struct Vehicles final : Object {
    std::vector<RLPairedVehicle> list;
};

std::shared_ptr<Vehicles> vehicles() {
    return SharedInstance<Vehicles>::get([] { return std::make_shared<Vehicles>(); });
}

} // namespace

std::vector<RLPairedVehicle> RLPairedVehicleManager::allVehicles() const {
    return vehicles()->list;
}

void RLPairedVehicleManager::setVehicles(std::vector<RLPairedVehicle> list) {
    vehicles()->list = std::move(list);
    // Comes after the store so that observers read the new list; it is posted even if the list is
    // equal to the old one.
    NotificationCenter::defaultCenter()->post(std::string(RLPairedVehiclesDidChangeNotification));
}
