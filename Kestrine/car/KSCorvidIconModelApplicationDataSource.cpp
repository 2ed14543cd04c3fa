/*
 * Supplies the car's icon model with its applications and its default layout. The applications are
 * filtered anew on each call by asking the session configuration for their policy, so no result is
 * kept here. The default layout comes straight from the platform controller chosen at
 * construction.
 */
#include "car/KSCorvidIconModelApplicationDataSource.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"

namespace {

// Runs inside the initializer list, so a null configuration is caught before the const member
// takes it.
std::shared_ptr<KSCorvidSessionConfiguration>
required(std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    KS_PARAMETER_ASSERT(configuration != nullptr);
    return configuration;
}

} // namespace

KSCorvidIconModelApplicationDataSource::KSCorvidIconModelApplicationDataSource(
    std::shared_ptr<KSCorvidSessionConfiguration> configuration,
    std::shared_ptr<KSPlatformController> platformController)
    : _configuration(required(std::move(configuration))),
      _platformController(platformController ? std::move(platformController)
                                             : KSShellServices::current().applications().platformController()) {}

std::vector<std::shared_ptr<KSApplication>> KSCorvidIconModelApplicationDataSource::allApplications() const {
    std::vector<std::shared_ptr<KSApplication>> supported;
    // Asks only for an existing application controller; until there is one, the list is empty.
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    if (!applications) {
        return supported;
    }
    for (const std::shared_ptr<KSApplication>& application : applications->allApplications()) {
        // Null entries and applications without a policy are left out, just like those whose
        // policy rules the car out.
        const auto policy = application ? _configuration->policyForApp(*application) : nullptr;
        if (policy && policy->isCarSupported()) {
            supported.push_back(application);
        }
    }
    return supported;
}

Value KSCorvidIconModelApplicationDataSource::defaultIconState() const {
    return _platformController->defaultCorvidIconState();
}
