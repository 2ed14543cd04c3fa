/*
 * Checks the starting locale and preferred languages, which have to be read before the static
 * setters replace them, and then that both setters take effect.
 */
#include "foundation/Locale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LocaleTests, LocaleSettingsStartAtTheirDefaults) {
    EXPECT_EQ(Locale::currentLocale().localeIdentifier(), "en-US");
    EXPECT_EQ(Locale::preferredLanguages(), std::vector<std::string>{"en"});
    Locale::setCurrentLocale(Locale("de-DE"));
    Locale::setPreferredLanguages({"de-DE", "en"});
    EXPECT_EQ(Locale::currentLocale(), Locale("de-DE"));
    EXPECT_EQ(Locale::preferredLanguages(), (std::vector<std::string>{"de-DE", "en"}));
}
