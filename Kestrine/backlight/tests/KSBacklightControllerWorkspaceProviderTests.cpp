#include "backlight/KSBacklightControllerWorkspaceProvider.h"

#include "backlight/KSBacklightController.h"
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
