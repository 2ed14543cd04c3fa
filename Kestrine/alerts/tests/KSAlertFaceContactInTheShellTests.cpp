#include "alerts/KSAlertManager.h"
#include "alerts/tests/KSAlertTesting.h"
#include "base/KSShellServices.h"
#include "scenes/KSFaceContactExpectationManager.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/RunLoop.h"
#include "rearward/RWSHIDServicesProximity.h"

#include <gtest/gtest.h>

// In the running shell, an alert on top that expects the phone at the ear
// turns the proximity sensor on to watch for the face; it goes off with the alert.
TEST(KSAlertFaceContactInTheShellTests, AnAlertExpectingAFaceTurnsTheProximitySensorOnWhileItShows) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto manager = KSShellServices::current().workspace().mainWorkspace()->alertManager();
    ASSERT_NE(manager, nullptr);
    const auto faces = KSSceneManagerCoordinator::mainDisplaySceneManager()->faceContactExpectationManager();
    ASSERT_NE(faces, nullptr);
    RunLoop::runUntilIdle();
    ASSERT_FALSE(faces->faceExpected());

    const auto alert = std::make_shared<KSTestAlert>("call");
    alert->setExpectsFaceContact(true);
    manager->activate(alert);
    RunLoop::advance(0.5);
    EXPECT_TRUE(faces->faceExpected());
    EXPECT_TRUE(RWSHIDServicesProximityDetectionActive());

    manager->deactivate(alert);
    RunLoop::advance(0.5);
    EXPECT_FALSE(faces->faceExpected());
}
