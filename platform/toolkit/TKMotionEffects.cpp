#include "toolkit/TKMotionEffects.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKMotionEffects> TKMotionEffects::sharedInstance() {
    return SharedInstance<TKMotionEffects>::get([] { return std::make_shared<TKMotionEffects>(); });
}
