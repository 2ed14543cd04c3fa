// What the scene managers tell the application records of their scenes: a
// new scene's hosting background, and an application that uses location
// coming to the foreground.
#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSStateSettings.h"
#include "core/Kestrine.h"
#include "core/tests/KSWindowTesting.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "graphics/TKColor.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "welkin/WKSceneHostManager.h"

#include <gtest/gtest.h>

namespace {

using namespace KSSceneLayoutTesting;

class KSSceneManagerApplicationTests : public Fixture {
protected:
    std::shared_ptr<KSApplication> application(const char* bundleIdentifier) const {
        return registry->applicationWithBundleIdentifier(bundleIdentifier);
    }
};

TEST_F(KSSceneManagerApplicationTests, ANewMainSceneIsHostedOverBlackUnlessTheApplicationIsTranslucent) {
    // Background style 1 (transparent) shows the wallpaper through the application.
    application(kMaps)->setObjectForStateSetting(Value(1), kKSStateSettingBackgroundStyle);
    ASSERT_TRUE(application(kMaps)->isTranslucent());
    ASSERT_FALSE(application(kNotes)->isTranslucent());

    run(transactionFor(kNotes));
    ASSERT_NE(sceneOf(kNotes), nullptr);
    const auto notesColor = sceneOf(kNotes)->hostManager()->defaultBackgroundColorWhileHosting();
    ASSERT_NE(notesColor, nullptr);
    EXPECT_EQ(*notesColor, *TKColor::blackColor());
    run(transactionFor(kMaps));
    ASSERT_NE(sceneOf(kMaps), nullptr);
    EXPECT_EQ(sceneOf(kMaps)->hostManager()->defaultBackgroundColorWhileHosting(), nullptr);
}

TEST_F(KSSceneManagerApplicationTests, LocatingApplicationsAreOrderedByWhenTheyWereLastInTheForeground) {
    const auto shell = KSWindowTesting::installApplicationInOrientation(TKInterfaceOrientation::Portrait);
    const auto notes = application(kNotes);
    const auto maps = application(kMaps);
    auto locating = [](const std::shared_ptr<KSApplication>& holder) {
        auto assertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
            KSApplicationStatusBar::kBackgroundLocationStatusBarStyleOverride | 4, holder->pid(), false, true);
        holder->statusBar().takeStatusBarStyleOverridesAssertion(assertion);
        return assertion;
    };
    const auto mapsAssertion = locating(maps);
    const auto notesAssertion = locating(notes);
    // A second assertion of the same band, and one taken twice, list the application once.
    const auto secondNotesAssertion = locating(notes);
    notes->statusBar().takeStatusBarStyleOverridesAssertion(secondNotesAssertion);
    ASSERT_EQ(shell->nowLocatingApps().applications(),
              (std::vector<std::shared_ptr<KSApplication>>{maps, notes}));
    EXPECT_EQ(shell->nowLocatingApps().leastRecentlyForeground(), maps);

    // Maps comes to the foreground: it moves to the end.
    run(transactionFor(kMaps));
    EXPECT_EQ(shell->nowLocatingApps().applications(),
              (std::vector<std::shared_ptr<KSApplication>>{notes, maps}));
    EXPECT_EQ(shell->nowLocatingApps().leastRecentlyForeground(), notes);
    EXPECT_EQ(maps->statusBar().statusBarStyleOverridesAssertionsByStyleOverride().at(4).size(), 1u);

    // Notes stays listed until its last location assertion goes.
    notes->statusBar().releaseStatusBarStyleOverridesAssertion(notesAssertion);
    EXPECT_EQ(shell->nowLocatingApps().applications().front(), notes);
    notes->statusBar().releaseStatusBarStyleOverridesAssertion(secondNotesAssertion);
    EXPECT_EQ(shell->nowLocatingApps().applications(), (std::vector<std::shared_ptr<KSApplication>>{maps}));
    EXPECT_EQ(shell->nowLocatingApps().leastRecentlyForeground(), nullptr);
    EXPECT_TRUE(notes->statusBar().statusBarStyleOverridesAssertionsByStyleOverride().empty());

    // Maps's exit drops what it held.
    maps->statusBar().invalidateStatusBarStyleOverridesAssertions();
    EXPECT_TRUE(shell->nowLocatingApps().applications().empty());
    EXPECT_TRUE(maps->statusBar().statusBarStyleOverridesAssertionsByStyleOverride().empty());
    (void)mapsAssertion;
}

} // namespace
