/*
 * Hands out the one shared store, made through the singleton registry on demand.
 */
#include "clockservices/ClockSleepStore.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<ClockSleepStore> ClockSleepStore::sharedInstance() {
    return SharedInstance<ClockSleepStore>::get([] { return std::make_shared<ClockSleepStore>(); });
}
