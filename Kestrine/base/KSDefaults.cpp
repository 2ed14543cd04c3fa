#include "base/KSDefaults.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSLocalDefaults> KSDefaults::localDefaults() {
    return SharedInstance<KSLocalDefaults>::get([] { return std::make_shared<KSLocalDefaults>(); });
}

std::shared_ptr<KSExternalDefaults> KSDefaults::externalDefaults() {
    return SharedInstance<KSExternalDefaults>::get([] { return std::make_shared<KSExternalDefaults>(); });
}
