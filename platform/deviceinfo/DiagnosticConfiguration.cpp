/*
 * Supplies the shared settings object, giving the registry a factory to build it.
 */
#include "deviceinfo/DiagnosticConfiguration.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<DiagnosticConfiguration> DiagnosticConfiguration::sharedInstance() {
    return SharedInstance<DiagnosticConfiguration>::get([] { return std::make_shared<DiagnosticConfiguration>(); });
}
