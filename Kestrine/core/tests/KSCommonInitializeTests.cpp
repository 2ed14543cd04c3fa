#include "core/KSCommonInitialize.h"

#include "base/KSProximity.h"
#include "base/KSScreenScale.h"
#include "core/Kestrine.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSProximitySensor.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSystemApp.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

void useMainScreen(double scale, TKUserInterfaceIdiom idiom) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({375, 667}, scale, idiom));
}

} // namespace

TEST(KSCommonInitializeTests, TheInitializerCachesTheMainScreenScaleOnceAndFollowsProximity) {
    useMainScreen(3, TKUserInterfaceIdiom::Phone);
    KSCommonInitialize();
    useMainScreen(2, TKUserInterfaceIdiom::Phone);
    KSCommonInitialize();
    EXPECT_EQ(KSScreenScale(), 3);

    auto sensor = RWSProximitySensor::sharedInstance();
    sensor->requestDetectionMode(1);
    sensor->setObjectWithinProximity(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSProximityIsActive());
}

TEST(KSCommonInitializeTests, SignalsReachTheApplicationObjectOnTheMainQueue) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().notSetUp().firstTurnOnly()));
    KSCommonInitialize();
    ASSERT_NE(KSApp(), nullptr);
    EXPECT_EQ(KSApp(), WKSystemApp::sharedApplication());

    auto unhandled = [] { return TestEnvironment::logs().recordsContaining("Unhandled signal").size(); };
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    EXPECT_EQ(unhandled(), 0u) << "never in signal context";
    RunLoop::runUntilIdle();
    EXPECT_EQ(unhandled(), 1u);
    ASSERT_EQ(std::raise(SIGUSR2), 0);
    RunLoop::runUntilIdle();
    EXPECT_EQ(unhandled(), 1u);
}

TEST(KSCommonInitializeTests, SignalsAreTakenFromTheirDefaultActionWithoutAnApplication) {
    KSCommonInitialize();
    // Their default action would end the test program.
    ASSERT_EQ(std::raise(SIGUSR1), 0);
    ASSERT_EQ(std::raise(SIGUSR2), 0);
    RunLoop::runUntilIdle();
}
