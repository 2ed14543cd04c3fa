#include "icons/KSIconAccessoryViewMap.h"

#include "foundation/SingletonRegistry.h"

KSIconAccessoryViewMap& KSIconAccessoryViewMap::homescreenMap() {
    return *SharedInstance<KSIconAccessoryViewMap>::get([] { return std::make_shared<KSIconAccessoryViewMap>(); });
}
