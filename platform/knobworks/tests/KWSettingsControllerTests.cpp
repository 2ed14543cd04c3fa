/*
 * Drives a KWSettingsController over the test settings tree, first by calling it directly and then
 * through taps on a window and a rendered picture. The base fixture owns the tree and the
 * controller and looks rows up by title on the top page, so a lookup follows the page and the
 * conditions of that moment. The derived fixture adds the window and lets pending work and layout
 * finish after each tap. Changes are made on one side, in the settings or through a row, and
 * checked on the other.
 */
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "knobworks/KWSBarButton.h"
#include "knobworks/KWSModulePage.h"
#include "knobworks/KWSNavigationBar.h"
#include "knobworks/KWSRowTableViewCell.h"
#include "knobworks/KWSettingsController.h"
#include "knobworks/tests/KWSTableDescription.h"
#include "knobworks/tests/KWSTestSettings.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKRenderer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class KWSettingsControllerTest : public ::testing::Test {
protected:
    // The count is shared by the whole program, so a run from an earlier test would otherwise show
    // up here.
    void SetUp() override { TestRootSettings::buttonRuns = 0; }

    // Index paths shift when a condition shows or hides rows, so they are looked up anew for each
    // use. An ASSERT cannot be used in a function that returns a value; a missing title is
    // therefore recorded as a failure and 99, 99 is returned, beyond the sections of the test
    // modules. To check that a row is absent, ask the page directly, as this helper would fail the
    // test.
    KWSIndexPath indexPathOf(const std::string& title) {
        std::optional<KWSIndexPath> indexPath = controller->topPage()->indexPathForRowWithTitle(title);
        EXPECT_TRUE(indexPath.has_value()) << title;
        return indexPath.value_or(KWSIndexPath{99, 99});
    }
    bool select(const std::string& title) { return controller->selectRowAtIndexPath(indexPathOf(title)); }
    // Reads the label of the cell, so it covers what the table shows and not only what the row
    // would answer.
    std::string shownValueOf(const std::string& title) {
        return controller->topPage()->cellForRowAtIndexPath(indexPathOf(title))->detailTextLabel()->text();
    }

    // Has to be declared before the controller: members are initialized in order of declaration,
    // and the controller's initializer uses it.
    std::shared_ptr<TestRootSettings> settings = TestRootSettings::withDefaultValues();
    std::shared_ptr<KWSettingsController> controller = std::make_shared<KWSettingsController>(settings);
};

TEST_F(KWSettingsControllerTest, DrillDownsOpenTheChildrensModulesAndBackReturns) {
    ASSERT_EQ(controller->pages().size(), 1u);
    EXPECT_EQ(controller->topPage()->title(), "Root");

    // A module without title takes the row's.
    ASSERT_TRUE(select("Zoom"));
    ASSERT_EQ(controller->pages().size(), 2u);
    EXPECT_EQ(controller->topPage()->title(), "Zoom");
    // The page edits the tree's own child, so what is changed there shows in the root's settings.
    EXPECT_EQ(controller->topPage()->settings(), settings->zoom());
    // Mass is absent because animationType is 0 in a default tree.
    EXPECT_EQ(KWSTableOfPage(*controller->topPage()),
              (std::vector<KWSTableSection>{{"Animation", {"Animation", "Duration", "Restore Animation"}}}));

    EXPECT_TRUE(controller->popPage());
    // Only the root page is left by now, and it cannot be popped.
    EXPECT_FALSE(controller->popPage());
    EXPECT_EQ(controller->topPage()->title(), "Root");

    // A child without a module shows an empty page; a key path without a child opens nothing.
    ASSERT_TRUE(select("Silent"));
    EXPECT_EQ(controller->topPage()->title(), "Silent");
    EXPECT_EQ(controller->topPage()->numberOfSections(), 0u);
    controller->popToRootPage();
    // A failed drill-down reports false, leaves the stack of pages alone and logs the key path it
    // could not follow.
    EXPECT_FALSE(select("Missing"));
    EXPECT_EQ(controller->pages().size(), 1u);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("leads to no settings at \"nothing\"").empty());
}

TEST_F(KWSettingsControllerTest, ShowsEveryChangeOfTheTreeHoweverItWasMade) {
    EXPECT_EQ(shownValueOf("Alpha"), "1");
    // "enabled" is still false, which hides the whole submodule and its Duration row with it.
    EXPECT_FALSE(controller->topPage()->indexPathForRowWithTitle("Duration"));

    // Written straight to the settings, with no call telling the controller to reload. Both the
    // changed text and the newly visible rows have to appear by themselves.
    settings->alpha = 0.5;
    settings->enabled = true;
    EXPECT_EQ(shownValueOf("Alpha"), "0.5");
    EXPECT_EQ(shownValueOf("Duration"), "0.30");

    // The text "2" is stored in the child as the number 2.0 and shown with two decimals.
    ASSERT_TRUE(controller->commitEnteredValueForRowAtIndexPath(Value("2"), indexPathOf("Duration")));
    EXPECT_EQ(settings->fade()->duration(), 2.0);
    EXPECT_EQ(shownValueOf("Duration"), "2.00");

    // Switching the animation to a spring trades the duration for the mass.
    ASSERT_TRUE(select("Animation"));
    EXPECT_EQ(settings->fade()->animationType(), 1);
    EXPECT_FALSE(controller->topPage()->indexPathForRowWithTitle("Duration"));
    EXPECT_EQ(shownValueOf("Mass"), "1.00");

    // Both commits report false: "heavy" is not a number, and section 42 does not exist.
    EXPECT_FALSE(controller->commitEnteredValueForRowAtIndexPath(Value("heavy"), indexPathOf("Mass")));
    EXPECT_FALSE(controller->commitEnteredValueForRowAtIndexPath(Value(1), KWSIndexPath{42, 0}));
}

TEST_F(KWSettingsControllerTest, RestoreDefaultsActsOnTheSettingsWhoseModuleHoldsTheRow) {
    // Needed for more than its value: the submodule with "Restore Animation" shows only while this
    // is set.
    settings->enabled = true;
    settings->alpha = 0.5;
    settings->fade()->duration = 2;
    settings->zoom()->duration = 3;

    // In the submodule: the child alone.
    ASSERT_TRUE(select("Restore Animation"));
    EXPECT_EQ(settings->fade()->duration(), 0.3);
    EXPECT_EQ(settings->alpha(), 0.5);
    EXPECT_EQ(settings->zoom()->duration(), 3.0);

    // In the root's module: the whole tree, the root's own values included.
    settings->fade()->duration = 2;
    // Zoom goes back to 0.3 although its page was never opened, so restoring works on the settings
    // and not on what is shown.
    ASSERT_TRUE(select("Restore Defaults"));
    EXPECT_EQ(settings->alpha(), 1.0);
    EXPECT_EQ(settings->fade()->duration(), 0.3);
    EXPECT_EQ(settings->zoom()->duration(), 0.3);
    // "enabled" has no default of its own: restoring leaves it as it was.
    EXPECT_TRUE(settings->enabled());
}

TEST_F(KWSettingsControllerTest, RestoreDefaultsByKeyPathReachesOnlyThatChild) {
    settings->alpha = 0.5;
    settings->zoom()->duration = 3;
    settings->fade()->duration = 2;
    // Called without a controller; the key path is resolved from the settings passed in.
    EXPECT_TRUE(
        KWSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath("zoom")->performActionForSettings(
            settings));
    EXPECT_EQ(settings->zoom()->duration(), 0.3);
    EXPECT_EQ(settings->fade()->duration(), 2.0);
    EXPECT_EQ(settings->alpha(), 0.5);

    // "alpha" leads to a number and not to child settings, and the second call passes no settings
    // at all. Each fails with a log record, which makes the two counted below.
    EXPECT_FALSE(
        KWSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath("alpha")->performActionForSettings(
            settings));
    EXPECT_FALSE(KWSRestoreDefaultSettingsRowAction::action()->performActionForSettings(nullptr));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("No settings to restore the defaults of").size(), 2u);
}

TEST_F(KWSettingsControllerTest, ButtonRowsRunTheirActions) {
    EXPECT_TRUE(select("Count"));
    EXPECT_TRUE(select("Count"));
    EXPECT_EQ(TestRootSettings::buttonRuns, 2);
    // Rows that only show a value do nothing when selected.
    auto module = KWSModule::moduleWithTitleContents(
        "Shown", {KWSModule::sectionWithRows({KWSRow::rowWithTitleValueKeyPath("Alpha", "alpha")})});
    // The new page goes on top, so the title "Alpha" now finds this plain row and not the root's
    // slider.
    controller->pushModuleOfSettingsWithTitle(module, settings, "Shown");
    EXPECT_FALSE(select("Alpha"));
}

// The settings window as a user meets it: a window showing the controller,
// driven by taps on the screen and drawn by the renderer.
class KWSettingsControllerOnScreenTest : public KWSettingsControllerTest {
protected:
    // Overriding SetUp replaces the base version, so it has to be called here for the counter to
    // be reset. Settling at the end gives the views their frames before the first tap.
    void SetUp() override {
        KWSettingsControllerTest::SetUp();
        controller->setDismissButton(KWSBarButton::buttonWithTitleAction("Done", [this] { ++dismissals; }));
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        settle();
    }

    // Pending work runs first because it can change the rows; laying out before it could leave
    // frames that no longer fit the table.
    void settle() {
        RunLoop::runUntilIdle();
        window->layoutIfNeeded();
    }
    // The tap is aimed at a point, the middle of the view's converted frame, and not at the view
    // itself. The view therefore has to be laid out and reachable there.
    void tapView(const std::shared_ptr<TKView>& view) {
        Rect frame = view->convertRectToView(view->bounds(), nullptr);
        TKEventInjector::sharedInstance()->tap(Point{frame.midX(), frame.midY()});
        settle();
    }
    void tapRow(const std::string& title) {
        tapView(controller->topPage()->cellForRowAtIndexPath(indexPathOf(title)));
    }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    int dismissals = 0;
};

TEST_F(KWSettingsControllerOnScreenTest, TapsSelectRowsAndTheBarButtonsNavigateAndDismiss) {
    // The bar stays the same object across pages, so the reference is kept, while the back button
    // is asked for again each time because it comes and goes.
    KWSNavigationBar& bar = *controller->navigationBar();
    EXPECT_EQ(bar.titleLabel()->text(), "Root");
    EXPECT_EQ(bar.backButton(), nullptr);

    tapRow("Enabled");
    EXPECT_TRUE(settings->enabled());
    EXPECT_EQ(shownValueOf("Enabled"), "On");

    tapRow("Zoom");
    EXPECT_EQ(controller->pages().size(), 2u);
    EXPECT_EQ(bar.titleLabel()->text(), "Zoom");
    // Has to stop the test on failure, as the next step uses the button.
    ASSERT_NE(bar.backButton(), nullptr);
    tapView(bar.backButton());
    EXPECT_EQ(controller->pages().size(), 1u);
    EXPECT_EQ(bar.backButton(), nullptr);

    tapView(bar.dismissButton());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(KWSettingsControllerOnScreenTest, DrawsTheTableOfTheTopPage) {
    // Turns the submodule on, so its rows are part of the picture too.
    settings->enabled = true;
    settings->alpha = 0.75;
    // These values were set without a tap, so nothing has settled the window yet, and drawing now
    // could show the earlier table.
    settle();
    std::shared_ptr<TKPixelSurface> surface = TKRenderer::surfaceWithWindowScale(window, 1);
    ASSERT_NE(surface, nullptr);
    // Built from the source directory, so the test does not depend on the directory it is run
    // from. A change to the titles, rows or defaults of the root's module that alters the table
    // also calls for a new picture.
    const std::string golden = FileManager::join(TestEnvironment::sourceDirectory(),
                                                 "platform/knobworks/tests/golden/settings-root.png");
    TKGoldenImage::Comparison comparison =
        TKGoldenImage::compareWithGoldenFile(surface->pixelBuffer(), golden);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

} // namespace
