/*
 * Creates the shared demo mode object through the singleton registry on request.
 */
#include "toolkit/TKStoreDemoMode.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKStoreDemoMode> TKStoreDemoMode::sharedInstance() {
    return SharedInstance<TKStoreDemoMode>::get([] { return std::make_shared<TKStoreDemoMode>(); });
}
