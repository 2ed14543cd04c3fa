/*
 * Checks the temporary orientations an application can lay over its own, each held under a reason.
 * The most recent push decides the active orientation, and popping by reason uncovers whatever
 * lies beneath, down to the installed orientation.
 */
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"

#include "core/tests/KSWindowTesting.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

namespace {

using O = TKInterfaceOrientation;

} // namespace

TEST(KSTransientActiveInterfaceOrientationRequesterTests, TheLastPushedOrientationWinsUntilItsReasonIsPopped) {
    const auto application = KSWindowTesting::installApplicationInOrientation(O::LandscapeLeft);
    application->orientation().pushTransientActiveInterfaceOrientationForReason(O::Portrait, "snapshot");
    application->orientation().pushTransientActiveInterfaceOrientationForReason(O::LandscapeRight, "alert");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::LandscapeRight);
    // Pushing an old reason again replaces its entry and puts it on top.
    application->orientation().pushTransientActiveInterfaceOrientationForReason(O::PortraitUpsideDown,
                                                                                "snapshot");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::PortraitUpsideDown);
    // "snapshot" was pushed twice, yet one pop removes it entirely. What shows next is the alert's
    // LandscapeRight, not the Portrait of the first push.
    application->orientation().popTransientActiveInterfaceOrientationForReason("snapshot");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::LandscapeRight);
    // Popping a reason that was never pushed is ignored and leaves the top entry in place.
    application->orientation().popTransientActiveInterfaceOrientationForReason("unknown");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::LandscapeRight);
    application->orientation().popTransientActiveInterfaceOrientationForReason("alert");
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::LandscapeLeft);
    EXPECT_EQ(application->orientation().activeInterfaceOrientationWithoutConsideringAlerts(),
              O::LandscapeLeft);
}

TEST(KSTransientActiveInterfaceOrientationRequesterTests, AReasonIsRequired) {
    const auto application = KSWindowTesting::installApplicationInOrientation(O::Portrait);
    EXPECT_THROW(
        application->orientation().pushTransientActiveInterfaceOrientationForReason(O::LandscapeLeft, ""),
        InternalInconsistencyException);
    // The empty reason is rejected before anything is stored, so the failed push leaves no entry
    // that could never be popped by name.
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::Portrait);
}
