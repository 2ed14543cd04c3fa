#include "icons/KSIconAccessoryViewMap.h"

#include "foundation/SingletonRegistry.h"
#include "icons/KSIconBadgeView.h"

KSIconAccessoryViewMap& KSIconAccessoryViewMap::homescreenMap() {
    return *SharedInstance<KSIconAccessoryViewMap>::get([] { return std::make_shared<KSIconAccessoryViewMap>(); });
}

std::optional<KSViewClass> KSIconAccessoryViewMap::accessoryViewClassForIconLocation(const KSIcon& icon,
                                                                                     KSIconLocation location) {
    if (icon.accessoryTypeForLocation(location) != KSIconAccessoryType::Badge) return std::nullopt;
    return KSViewClass::of<KSIconBadgeView>();
}
