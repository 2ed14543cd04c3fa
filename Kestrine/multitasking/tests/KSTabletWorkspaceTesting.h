#pragma once

#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A tablet that runs applications side by side, with the main workspace
// started and the person authenticated, so that applications come up.
class KSTabletWorkspaceTest : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // Boots the workspace alone on the tablet, the person authenticated, and
    // runs what it queued.
    void installApplications(std::vector<ApplicationProfile> applications) {
        useDevice(2, Size{768, 1024}, 2);
        ASSERT_TRUE(shell.boot(
            KSTestShell::Options().onDevice(KSTestDevice::device(std::move(applications), true)).workspaceOnly()));
        registry = KSShellServices::current().applications().applicationController();
        workspace = KSShellServices::current().workspace().mainWorkspace();
    }

    // Runs the queued events and the transactions they start, on the virtual clock.
    void settle() {
        RunLoop::runUntilIdle();
        for (int steps = 0; steps < 300 && workspace->currentTransaction(); ++steps) {
            RunLoop::advance(0.1);
        }
        EXPECT_EQ(workspace->currentTransaction(), nullptr) << "a transaction is still running";
        RunLoop::advance(1);
    }

    std::shared_ptr<KSWorkspaceApplication> entityOf(const std::string& identifier) const {
        return KSWorkspaceApplication::entityForApplication(registry->applicationWithBundleIdentifier(identifier));
    }

    void launch(const std::string& identifier) {
        ASSERT_TRUE(workspace->executeTransitionRequest(
            workspace->createRequestForApplicationActivationOptions(entityOf(identifier), 0)));
        settle();
    }

    // Puts the entity in the side role (a deactivating entity empties it).
    void putInSideRole(const std::shared_ptr<KSWorkspaceEntity>& entity) {
        ASSERT_TRUE(workspace->requestTransitionWithBuilder([&](const KSMainWorkspace::Request& request) {
            request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, KSLayoutRole::Side);
            });
        }));
        settle();
    }
    void emptySideRole() { putInSideRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>()); }

    // The identifier of the element in the role of the main display's layout, or "".
    static std::string identifierInRole(KSLayoutRole role) {
        const auto state = KSSceneLayoutViewController::mainDisplayLayoutViewController()->layoutState();
        const auto element = state ? state->elementWithRole(role) : nullptr;
        return element && element->identifier() ? *element->identifier() : "";
    }

    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSMainWorkspace> workspace;
};
