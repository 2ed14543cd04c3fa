/*
 * Checks how a page turns a module and a settings object into sections and cells: which entries
 * appear, what the cells show and where their views stand. No controller takes part, so after
 * changing a field a test tells the page itself, with setNeedsReload when rows may come or go and
 * with updateDisplayedValues when only a text changes. Whole tables are compared as section and
 * row titles through KWSTableOfPage.
 */
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "knobworks/KWSModulePage.h"
#include "knobworks/KWSRowTableViewCell.h"
#include "knobworks/tests/KWSTableDescription.h"
#include "knobworks/tests/KWSTestSettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The table while "enabled" is false. std::nullopt stands for a section without a header and ""
// for one with an empty header, and the comparison keeps them apart.
const std::vector<KWSTableSection> kDisabledRootTable{
    {std::nullopt, {"Enabled", "Alpha"}},
    {"", {"Name"}},
    {"Children", {"Zoom", "Silent", "Missing"}},
    {std::nullopt, {"Restore Defaults", "Count"}},
};

std::shared_ptr<KWSModulePage> rootPage(const std::shared_ptr<TestRootSettings>& settings) {
    return std::make_shared<KWSModulePage>(TestRootSettings::settingsControllerModule(), settings, "Root");
}

TEST(KWSModulePageTest, ShowsTheEntriesWhoseConditionsHold) {
    auto settings = TestRootSettings::withDefaultValues();
    auto page = rootPage(settings);
    // The submodule waits for "enabled"; the "Hidden" section's condition never holds.
    EXPECT_EQ(KWSTableOfPage(*page), kDisabledRootTable);

    settings->enabled = true;
    page->setNeedsReload();
    std::vector<KWSTableSection> expected = kDisabledRootTable;
    // Position 2 is between the section that holds "Name" and "Children": a submodule shows up at
    // its own place among the entries, not at the end.
    expected.insert(expected.begin() + 2, {"Animation", {"Animation", "Duration", "Restore Animation"}});
    EXPECT_EQ(KWSTableOfPage(*page), expected);

    // The submodule's rows are bound to the child, and their conditions read it.
    settings->fade()->animationType = 1;
    page->setNeedsReload();
    // Type 1 replaces "Duration" with "Mass" in the section inserted above; the rest of the table
    // must stay as it was.
    expected[2].rows = {"Animation", "Mass", "Restore Animation"};
    EXPECT_EQ(KWSTableOfPage(*page), expected);
    auto mass = page->cellForRowAtIndexPath(*page->indexPathForRowWithTitle("Mass"));
    // The cell carries the child, so a value entered in "Mass" goes to the fade settings, while
    // the first row below still carries the root.
    EXPECT_EQ(mass->settings(), settings->fade());
    // Two decimals, where KWSTextForValue would give "1": the row's own text has to reach the
    // cell.
    EXPECT_EQ(mass->detailTextLabel()->text(), "1.00");
    EXPECT_EQ(page->cellForRowAtIndexPath({0, 0})->settings(), settings);
}

TEST(KWSModulePageTest, LeavesOutSectionsWithoutVisibleRowsAndSubmodulesWithoutTheirChild) {
    auto settings = TestAnimationSettings::withDefaultValues();
    // The condition is on the row, not on the section. While it fails the section has no visible
    // row, and its "Spring" header must go too.
    auto springOnly = KWSModule::sectionWithRowsTitle(
        {KWSEditFloatRow::rowWithTitleValueKeyPath("Mass", "mass")->conditionFormat("animationType == 1")},
        "Spring");
    // Of these three entries only the last shows at first: the first has no visible row, and the
    // second names a key path without a child.
    auto module = KWSModule::moduleWithTitleContents(
        "Animation",
        {springOnly,
         KWSModule::submoduleWithModuleChildSettingsKeyPath(TestAnimationSettings::settingsControllerModule(),
                                                            "nothing"),
         KWSModule::sectionWithRows({KWSEditFloatRow::rowWithTitleValueKeyPath("Duration", "duration")})});
    auto page = std::make_shared<KWSModulePage>(module, settings, "Animation");

    EXPECT_EQ(KWSTableOfPage(*page), (std::vector<KWSTableSection>{{std::nullopt, {"Duration"}}}));
    // Counted before the second reload, so the single record belongs to the first building of the
    // table.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("has no settings at \"nothing\"").size(), 1u);

    // Meets "animationType == 1", so "Spring" appears ahead of "Duration", in the order of the
    // module's entries.
    settings->animationType = 1;
    page->setNeedsReload();
    EXPECT_EQ(KWSTableOfPage(*page),
              (std::vector<KWSTableSection>{{"Spring", {"Mass"}}, {std::nullopt, {"Duration"}}}));
}

TEST(KWSModulePageTest, CellsShowTitleAndValueByTheirStyle) {
    auto settings = TestRootSettings::withDefaultValues();
    auto page = rootPage(settings);
    auto alpha = page->cellForRowAtIndexPath(*page->indexPathForRowWithTitle("Alpha"));
    EXPECT_EQ(alpha->style(), KWSTableViewCellStyle::Value1);
    EXPECT_EQ(alpha->textLabel()->text(), "Alpha");
    EXPECT_EQ(alpha->detailTextLabel()->text(), "1");

    // A button row shows its title alone; a drill-down row the way in.
    auto button = page->cellForRowAtIndexPath(*page->indexPathForRowWithTitle("Count"));
    EXPECT_EQ(button->style(), KWSTableViewCellStyle::Default);
    // The getter makes the label if the cell has none yet, so this also checks that it is created
    // hidden in the Default style.
    EXPECT_TRUE(button->detailTextLabel()->isHidden());
    auto drillDown = page->cellForRowAtIndexPath(*page->indexPathForRowWithTitle("Zoom"));
    EXPECT_EQ(drillDown->detailTextLabel()->text(), "\u203A");

    // A value changed behind the page's back shows once the page is told.
    settings->alpha = 0.5;
    page->updateDisplayedValues();
    // Reads the cell fetched before the change, so the page must have refreshed that cell in
    // place.
    EXPECT_EQ(alpha->detailTextLabel()->text(), "0.5");
    EXPECT_FALSE(page->indexPathForRowWithTitle("Never").has_value());
}

TEST(KWSModulePageTest, DrillDownImagesStandBeforeTheTitle) {
    auto settings = TestRootSettings::withDefaultValues();
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        Size{29, 29}, 1, TKBitmapColorModel::RGB, true);
    std::shared_ptr<TKImage> image = context->makeImage();
    auto module = KWSModule::moduleWithTitleContents(
        "Root", {KWSModule::sectionWithRows(
                    {KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Zoom", "zoom")->staticImage(image),
                     KWSDrillDownRow::rowWithTitleChildSettingsKeyPath("Fade", "fade")})});
    auto page = std::make_shared<KWSModulePage>(module, settings, "Root");
    // The cells need a real width before their frames can be compared; without it the positions
    // below would mean little.
    page->setFrame(Rect::make(0, 0, 375, 600));
    page->layoutIfNeeded();

    auto withImage = page->cellForRowAtIndexPath({0, 0});
    withImage->layoutIfNeeded();
    EXPECT_EQ(withImage->imageView()->image(), image);
    EXPECT_FALSE(withImage->imageView()->isHidden());
    // The image spans 16 to 45 and the title starts at 57, after the spacing of 12.
    EXPECT_GT(withImage->textLabel()->frame().minX(), withImage->imageView()->frame().maxX());

    auto without = page->cellForRowAtIndexPath({0, 1});
    without->layoutIfNeeded();
    // No room is kept for a missing image. The test does not call imageView() on this cell, as
    // that would create a visible view for which the next layout makes room.
    EXPECT_EQ(without->textLabel()->frame().minX(), KWSRowTableViewCell::kHorizontalInset);
}

} // namespace
