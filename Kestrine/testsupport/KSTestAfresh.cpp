/*
 * Empties the service locator first and the singleton registry second, so services are gone before
 * the singletons are.
 */
#include "testsupport/KSTestAfresh.h"

#include "base/KSShellServices.h"

#include "foundation/SingletonRegistry.h"

void KSTestStartAfresh() {
    KSShellServices::current().dropServices();
    SingletonRegistry::resetAll();
}
