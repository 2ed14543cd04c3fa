/*
 * Checks that the active interface orientation stays put while at least one assertion object is
 * alive and not invalidated. The assertions act on the installed application, so a test installs
 * one in portrait before making them.
 */
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"

#include "core/tests/KSWindowTesting.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using O = TKInterfaceOrientation;

void rotate(Kestrine& application, O orientation) {
    application.orientation().noteInterfaceOrientationChangedForceLogMessage(orientation, false, "test");
}

} // namespace

TEST(KSDisableActiveInterfaceOrientationChangeAssertionTests,
     OrientationChangesResumeOnlyOnceEveryAssertionHasEnded) {
    const auto application = KSWindowTesting::installApplicationInOrientation(O::Portrait);
    auto first = std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>("first");
    auto second = std::make_shared<KSDisableActiveInterfaceOrientationChangeAssertion>("second");
    EXPECT_TRUE(application->orientation().hasDisableActiveInterfaceOrientationChangeAssertions());
    rotate(*application, O::LandscapeLeft);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::Portrait);

    // Invalidated, then released: each ends once.
    first->invalidate();
    // The repeated invalidate and the release after it must not end the hold of the second
    // assertion. If they were counted again, the rotation that follows would go through although
    // the second is still alive.
    first->invalidate();
    first.reset();
    rotate(*application, O::LandscapeLeft);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::Portrait);

    // Released without invalidating ends it too.
    second.reset();
    EXPECT_FALSE(application->orientation().hasDisableActiveInterfaceOrientationChangeAssertions());
    rotate(*application, O::LandscapeLeft);
    EXPECT_EQ(application->orientation().activeInterfaceOrientation(), O::LandscapeLeft);
}

TEST(KSDisableActiveInterfaceOrientationChangeAssertionTests, AReasonIsRequired) {
    KSWindowTesting::installApplicationInOrientation(O::Portrait);
    // The refusal is thrown from the constructor, so no assertion object comes into being and no
    // hold is left behind.
    EXPECT_THROW(KSDisableActiveInterfaceOrientationChangeAssertion(""), InternalInconsistencyException);
}
