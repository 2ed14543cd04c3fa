/*
 * Copies a shared brightness into each object as it is made: one made under Day still says Day
 * after the shared value becomes Night, so a reader needs a new object to see the change.
 */
#include "roadlink/RLVehicleInformation.h"

#include "foundation/SingletonRegistry.h"

namespace {

struct CurrentBrightness final : Object {
    std::int64_t value = RLVehicleInformation::Unknown;
};

std::shared_ptr<CurrentBrightness> current() {
    return SharedInstance<CurrentBrightness>::get([] { return std::make_shared<CurrentBrightness>(); });
}

} // namespace

RLVehicleInformation::RLVehicleInformation() : _ambientBrightness(current()->value) {}

void RLVehicleInformation::setCurrentAmbientBrightness(std::int64_t brightness) {
    current()->value = brightness;
}
