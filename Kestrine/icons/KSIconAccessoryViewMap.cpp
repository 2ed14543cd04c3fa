#include "icons/KSIconAccessoryViewMap.h"

#include "icons/KSModelsHost.h"

#include "foundation/SingletonRegistry.h"

KSIconAccessoryViewMap& KSIconAccessoryViewMap::homescreenMap() {
    auto& map = *SharedInstance<KSIconAccessoryViewMap>::get([] { return std::make_shared<KSIconAccessoryViewMap>(); });
    // The home-screen controller decides how many badges wait for reuse, once it exists.
    KSAdoptHomeScreenAccessoryViewMapDelegate(map);
    return map;
}
