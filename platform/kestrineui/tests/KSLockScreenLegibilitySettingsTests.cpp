/*
 * Checks that lock screen legibility settings compare by class and by value, and that their
 * description ends with the two values they add.
 */
#include "kestrineui/KSLockScreenLegibilitySettings.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"

#include <gtest/gtest.h>

TEST(KSLockScreenLegibilitySettingsTests, SettingsEqualOnlySettingsOfTheirOwnClassWithTheSameValues) {
    const auto white = TKColor::whiteColor();
    const KSLockScreenLegibilitySettings settings(2, nullptr, true, white);
    // The hint colour comes from a different factory here, so equality has to rest on the colour's
    // value.
    EXPECT_TRUE(settings.isEqual(KSLockScreenLegibilitySettings(2, nullptr, true, TKColor::withWhiteAlpha(1, 1))));
    EXPECT_EQ(settings.hash(), KSLockScreenLegibilitySettings(2, nullptr, true, white).hash());
    EXPECT_FALSE(settings.isEqual(KSLockScreenLegibilitySettings(2, nullptr, false, white)));
    EXPECT_FALSE(settings.isEqual(KSLockScreenLegibilitySettings(2, nullptr, true, nullptr)));

    // The toolkit's settings of the same style are another kind, either way round.
    const TKLegibilitySettings plain(2, nullptr);
    EXPECT_FALSE(settings.isEqual(plain));
    // Asked from the toolkit's side too, because equality must give the same answer in both
    // directions.
    EXPECT_FALSE(plain.isEqual(settings));
    EXPECT_NE(settings.description().find("vibrancyDisabled = 1; backgroundColorHint = TKColor WA 1 1>"),
              std::string::npos);
}
