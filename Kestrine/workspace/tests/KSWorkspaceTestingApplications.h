#pragma once

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSWorkspaceApplication.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The main workspace started on its own (no application object, no lock
// screen), for the tests of its transactions.
namespace KSWorkspaceTestingApplications {

// Boots `shell` as the workspace alone on a phone holding `applications`,
// nobody authenticated and nothing run yet. Answers the shell's registry.
inline std::shared_ptr<KSApplicationController>
installProfilesAndStartWorkspace(KSTestShell& shell, std::vector<ApplicationProfile> applications) {
    EXPECT_TRUE(shell.boot(KSTestShell::Options()
                               .onDevice(KSTestDevice::device(std::move(applications), false))
                               .workspaceOnly()
                               .withoutUnlocking()
                               .firstTurnOnly()));
    return KSShellServices::current().applications().applicationController();
}

// The same with plain applications of these bundle identifiers.
inline std::shared_ptr<KSApplicationController>
installAndStartWorkspace(KSTestShell& shell, const std::vector<std::string>& bundleIdentifiers) {
    std::vector<ApplicationProfile> applications;
    for (const auto& bundleIdentifier : bundleIdentifiers) {
        applications.push_back(KSTestDevice::application(bundleIdentifier));
    }
    return installProfilesAndStartWorkspace(shell, std::move(applications));
}

// Boots the workspace holding one plain application and brings it to the
// front, as the person would open it. Answers the application.
inline std::shared_ptr<KSApplication> startInFront(KSTestShell& shell, const std::string& bundleIdentifier) {
    const auto registry = installAndStartWorkspace(shell, {bundleIdentifier});
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto application = registry->applicationWithBundleIdentifier(bundleIdentifier);
    EXPECT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(application), 0)));
    RunLoop::advance(5);
    return application;
}

} // namespace KSWorkspaceTestingApplications
