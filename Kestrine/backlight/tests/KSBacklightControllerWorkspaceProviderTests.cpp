#include "backlight/KSBacklightControllerWorkspaceProvider.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightControllerTestApi.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSBacklightServices.h"
#include "base/KSShellServices.h"

#include <gtest/gtest.h>

// A rotation asks whether the screen is lit, to turn at once when it is dark;
// before the backlight controller is made the screen counts as dark, and
// asking makes no controller.
TEST(KSBacklightControllerWorkspaceProviderTests, AskingIfMadeMakesNoBacklightController) {
    KSBacklightControllerWorkspaceProvider provider(KSShellServices::current());
    ASSERT_FALSE(KSShellServices::current().backlight().backlightControllerIfExists());

    EXPECT_FALSE(provider.screenIsOnIfMade());
    EXPECT_FALSE(KSShellServices::current().backlight().backlightControllerIfExists());

    const auto backlight = KSShellServices::current().backlight().backlightController();
    EXPECT_EQ(provider.screenIsOnIfMade(), backlight->screenIsOn());
    EXPECT_EQ(provider.screenIsOn(), backlight->screenIsOn());
}

// The main screen's alert window asks these of every alert it ends or turns;
// before the controller and the lock manager are made the answer is no, and
// asking makes neither.
TEST(KSBacklightControllerWorkspaceProviderTests, ThePendingUnblankAndTheLockOverrideAreNoUntilTheirOwnersAreMade) {
    KSBacklightControllerWorkspaceProvider provider(KSShellServices::current());
    KSBacklightServices& services = KSShellServices::current().backlight();
    ASSERT_FALSE(services.backlightControllerIfExists());
    ASSERT_FALSE(services.orientationLockManagerIfExists());

    EXPECT_FALSE(provider.isPendingScreenUnblankAfterCACommit());
    EXPECT_FALSE(provider.orientationLockOverrideEnabled());
    EXPECT_FALSE(services.backlightControllerIfExists());
    EXPECT_FALSE(services.orientationLockManagerIfExists());

    const auto backlight = services.backlightController();
    KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*backlight, true);
    EXPECT_TRUE(provider.isPendingScreenUnblankAfterCACommit());
    KSBacklightControllerTestApi::setPendingScreenUnblankAfterCACommit(*backlight, false);
    EXPECT_FALSE(provider.isPendingScreenUnblankAfterCACommit());

    const auto lock = services.orientationLockManager();
    lock->setLockOverrideEnabledForReason(true, "test");
    EXPECT_TRUE(provider.orientationLockOverrideEnabled());
    lock->setLockOverrideEnabledForReason(false, "test");
    EXPECT_FALSE(provider.orientationLockOverrideEnabled());
}
