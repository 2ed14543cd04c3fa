/*
 * Checks the small grid pictures shown on folder icons. Row count, cell size and gap depend on the
 * device class and the screen, so a test for a tablet has to set both before it builds icons or
 * grids. Cell images come from folder icons or from a provider block, and a finished grid can be
 * patched cell by cell into a new one. The drawn results are compared with stored pictures, while
 * the layout rules are checked as plain numbers.
 */
#include "icons/KSIconGridImage.h"

#include "IconTestSupport.h"
#include "foundation/FileManager.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSDownloadingIconTestApi.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconGridImageTestApi.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace icontest;

namespace {

// An icon whose image is the artwork's glyph for its name.
std::shared_ptr<KSLeafIcon> glyphIcon(const std::string& name) {
    // The variant takes the main screen's scale at the moment of the call, so a test that changes
    // the screen must do so before it makes icons.
    const auto variant = *IAIconVariant::forFormatScale(2, TKScreen::mainScreen()->scale());
    auto icon = std::make_shared<KSLeafIcon>(name, name);
    auto source = std::make_shared<TestDataSource>(name, 1);
    source->image = IAIconImageMaker::iconForImageVariantOptions(
        *IAIconImageMaker::glyphArtworkForIdentifierVariant("com.example." + name, variant), variant, 0);
    icon->addIconDataSource(source);
    return icon;
}

// The mini grid of a folder page holding `count` glyph icons.
std::shared_ptr<KSFolderIcon> folderOfGlyphs(std::size_t count) {
    // Allows two pages of 16 icons, which is enough room for a full tablet grid of 16 cells on the
    // first page.
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(2, 16);
    auto folderIcon = KSFolderIcon::withFolder(folder);
    for (std::size_t i = 0; i < count; ++i) {
        // The names choose the glyphs, so changing them or their order would change the pictures
        // and break the match with the stored files.
        folder->addIcon(glyphIcon("cell" + std::to_string(i)));
    }
    return folderIcon;
}

void expectMatchesGolden(const std::shared_ptr<KSIconGridImage>& grid, const std::string& name) {
    // Stops the helper on a missing grid, which the comparison below would otherwise dereference.
    ASSERT_NE(grid, nullptr);
    const std::string path = FileManager::join(TestEnvironment::sourceDirectory(),
                                               "Kestrine/icons/tests/goldens/" + name + ".png");
    const auto comparison = TKGoldenImage::compareWithGoldenFile(*grid->image()->pixelBuffer(), path);
    EXPECT_TRUE(comparison.matches) << comparison.message;
}

void useLargeTablet() {
    SWPlatform::sharedInstance()->setDeviceClass(2);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({1024, 1366}, 2, TKUserInterfaceIdiom::Pad));
}

bool samePixels(const std::shared_ptr<TKImage>& a, const std::shared_ptr<TKImage>& b) {
    // The byte counts are compared first so that memcmp cannot read past the end of a shorter
    // buffer.
    return a->pixelBuffer()->byteCount() == b->pixelBuffer()->byteCount() &&
           std::memcmp(a->pixelBuffer()->data(), b->pixelBuffer()->data(), a->pixelBuffer()->byteCount()) ==
               0;
}

} // namespace

TEST(KSIconGridImageTests, TheMetricsFollowTheDevice) {
    struct Case {
        std::int64_t deviceClass;
        bool largeScreen;
        std::size_t cells;
        Size size;
        Rect lastCell;
    };
    // Each size is the cells plus the gaps between them: 3 × 13 + 2 × 3 = 45, 4 × 11 + 3 × 3 = 53
    // and 4 × 12 + 3 × 3.5 = 58.5. The last cell starts at the size less one cell, for example 45
    // - 13 = 32.
    const Case cases[] = {
        {0, false, 9, {45, 45}, Rect::make(32, 32, 13, 13)},
        {2, false, 16, {53, 53}, Rect::make(42, 42, 11, 11)},
        {2, true, 16, {58.5, 58.5}, Rect::make(46.5, 46.5, 12, 12)},
    };
    for (const Case& test : cases) {
        SWPlatform::sharedInstance()->setDeviceClass(test.deviceClass);
        // The loop does not put the earlier screen back, so the large screen has to be the last
        // case.
        if (test.largeScreen) {
            useLargeTablet();
        }
        const std::size_t rows = KSIconGridImage::numberOfRowsForNumberOfCells(test.cells);
        EXPECT_EQ(KSIconGridImage::sizeForNumberOfRows(rows), test.size) << test.deviceClass;
        EXPECT_EQ(KSIconGridImage::rectAtIndexMaxCount(test.cells - 1, test.cells), test.lastCell)
            << test.deviceClass;
        EXPECT_EQ(KSFolderIcon::maxIconsInGridImage(), test.cells);
    }
}

TEST(KSIconGridImageTests, PhoneCellsSitAtMultiplesOfSixteenWithAShortLastRowCentred) {
    for (std::size_t i = 0; i < 9; ++i) {
        // Cells run along the rows: index 5 is column 5 % 3 = 2 and row 5 / 3 = 1, so it starts at
        // (32, 16).
        EXPECT_EQ(KSIconGridImage::rectAtIndexMaxCount(i, 9).origin,
                  (Point{16.0 * static_cast<double>(i % 3), 16.0 * static_cast<double>(i / 3)}))
            << i;
    }
    for (bool rightToLeft : {false, true}) {
        // With four cells the second row holds just one. Centred in a width of 45 it starts at (45
        // - 13) / 2 = 16, which is the same in both reading directions.
        EXPECT_EQ(KSIconGridImageTestApi::rectAtIndexMaxCountRightToLeft(3, 4, rightToLeft),
                  Rect::make(16, 16, 13, 13))
            << rightToLeft;
    }
    // Right to left, the first cell of a full row takes the last column, x 32.
    EXPECT_EQ(KSIconGridImageTestApi::rectAtIndexMaxCountRightToLeft(0, 4, true).origin, (Point{32, 0}));
    EXPECT_EQ(KSIconGridImage::numberOfRowsForNumberOfCells(1), 1u);
    EXPECT_EQ(KSIconGridImage::numberOfRowsForNumberOfCells(4), 2u);
}

TEST(KSIconGridImageTests, PatchingReplacesOnlyTheCellsGiven) {
    const auto folderIcon = folderOfGlyphs(9);
    const auto grid = folderIcon->gridImages()[0];
    // A provider that answers null for every cell changes nothing, and the same grid object comes
    // back instead of a copy.
    EXPECT_EQ(grid->gridImageByPatchingWithCellImageProviderBlock([](std::size_t) { return nullptr; }), grid);

    // Uses the darkened form of the glyph already in cell 4, so the patched cell is sure to have
    // the same size but other pixels.
    const auto replacement =
        KSDownloadingIconTestApi::darkenedIconImageForImage(glyphIcon("cell4")->gridCellImage());
    const auto patched = grid->gridImageByPatchingWithCellImageProviderBlock(
        [&](std::size_t cell) { return cell == 4 ? replacement : nullptr; });
    ASSERT_NE(patched, grid);
    EXPECT_EQ(patched->numberOfCells(), 9u);
    for (std::size_t cell = 0; cell < 9; ++cell) {
        // The comparison must fail for cell 4 and hold for the eight others, which catches both a
        // patch that was lost and one that spilled into a neighbour.
        EXPECT_EQ(samePixels(patched->iconImageAtIndex(cell), grid->iconImageAtIndex(cell)), cell != 4)
            << cell;
    }
    // Index 9 is one past the last cell and gives null.
    EXPECT_EQ(grid->iconImageAtIndex(9), nullptr);
    expectMatchesGolden(patched, "folder-grid-patched");
}

TEST(KSIconGridImageTests, GridsMatchTheirPictures) {
    expectMatchesGolden(folderOfGlyphs(9)->gridImages()[0], "folder-grid-phone");
    expectMatchesGolden(
        KSIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(
            4, [](std::size_t cell) { return glyphIcon("cell" + std::to_string(cell))->gridCellImage(); }),
        "folder-grid-four");
    // Device class and screen are switched before the folder is filled, because the glyphs and the
    // grid both take their measures from them.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({768, 1024}, 2, TKUserInterfaceIdiom::Pad));
    const auto tablet = folderOfGlyphs(14)->gridImages()[0];
    // Fourteen icons still need four rows of four, so the picture has the full tablet size with
    // two cells left over.
    EXPECT_EQ(tablet->image()->size(), (Size{53, 53}));
    expectMatchesGolden(tablet, "folder-grid-tablet");
}
