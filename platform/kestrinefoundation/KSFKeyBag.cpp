/*
 * Hands out the registry's key bag, supplying the factory that makes it.
 */
#include "kestrinefoundation/KSFKeyBag.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSFKeyBag> KSFKeyBag::sharedInstance() {
    return SharedInstance<KSFKeyBag>::get([] { return std::make_shared<KSFKeyBag>(); });
}
