/*
 * Makes the two preference objects of the services object, each through _made with the member that
 * keeps it and a lambda that builds it.
 */
#include "base/KSDefaults.h"

#include "base/KSShellServices.h"

std::shared_ptr<KSLocalDefaults> KSBaseServices::localDefaults() {
    return _made(_localDefaults, [] { return std::make_shared<KSLocalDefaults>(); });
}

std::shared_ptr<KSExternalDefaults> KSBaseServices::externalDefaults() {
    return _made(_externalDefaults, [] { return std::make_shared<KSExternalDefaults>(); });
}
