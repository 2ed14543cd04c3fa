#pragma once

#include "applications/KSApplicationController.h"
#include "testsupport/KSTestDevice.h"
#include "workspace/KSMainWorkspace.h"

#include <memory>
#include <string>
#include <vector>

// The main workspace started on its own (no application object, no lock
// screen), for the tests of its transactions.
namespace KSWorkspaceTestingApplications {

// Installs plain applications on a phone and starts the main workspace.
inline std::shared_ptr<KSApplicationController> installAndStartWorkspace(const std::vector<std::string>& bundleIdentifiers) {
    std::vector<ApplicationProfile> applications;
    for (const auto& bundleIdentifier : bundleIdentifiers) {
        applications.push_back(KSTestDevice::application(bundleIdentifier));
    }
    auto registry = KSTestDevice::install(std::move(applications), false);
    KSMainWorkspace::start();
    return registry;
}

} // namespace KSWorkspaceTestingApplications
