#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"

#include "core/tests/KSWindowTesting.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

namespace {

using O = TKInterfaceOrientation;

} // namespace

TEST(KSTransientActiveInterfaceOrientationRequesterTests, TheLastPushedOrientationWinsUntilItsReasonIsPopped) {
    const auto application = KSWindowTesting::installApplicationInOrientation(O::LandscapeLeft);
    application->pushTransientActiveInterfaceOrientationForReason(O::Portrait, "snapshot");
    application->pushTransientActiveInterfaceOrientationForReason(O::LandscapeRight, "alert");
    EXPECT_EQ(application->activeInterfaceOrientation(), O::LandscapeRight);
    // Pushing an old reason again replaces its entry and puts it on top.
    application->pushTransientActiveInterfaceOrientationForReason(O::PortraitUpsideDown, "snapshot");
    EXPECT_EQ(application->activeInterfaceOrientation(), O::PortraitUpsideDown);
    application->popTransientActiveInterfaceOrientationForReason("snapshot");
    EXPECT_EQ(application->activeInterfaceOrientation(), O::LandscapeRight);
    application->popTransientActiveInterfaceOrientationForReason("unknown");
    EXPECT_EQ(application->activeInterfaceOrientation(), O::LandscapeRight);
    application->popTransientActiveInterfaceOrientationForReason("alert");
    EXPECT_EQ(application->activeInterfaceOrientation(), O::LandscapeLeft);
    EXPECT_EQ(application->activeInterfaceOrientationWithoutConsideringAlerts(), O::LandscapeLeft);
}

TEST(KSTransientActiveInterfaceOrientationRequesterTests, AReasonIsRequired) {
    const auto application = KSWindowTesting::installApplicationInOrientation(O::Portrait);
    EXPECT_THROW(application->pushTransientActiveInterfaceOrientationForReason(O::LandscapeLeft, ""),
                 InternalInconsistencyException);
    EXPECT_EQ(application->activeInterfaceOrientation(), O::Portrait);
}
