/*
 * Checks which icon images have their pixels in a shared memory pool. A pool has slots of one
 * length, set by the largest image meant for it; an image that fits takes a slot and frees it when
 * it is destroyed, and a larger one becomes an ordinary image. Icon images and folder grids use
 * separate pools, told apart by their labels.
 */
#include "icons/KSIcon.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKMemoryPool.h"
#include "harness/TestEnvironment.h"
#include "icons/KSCalendarApplicationIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconTestApi.h"
#include "icons/KSIconView.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

void fillGreen(TKGraphicsContext& context) {
    context.setFillColor(*TKColor::withRedGreenBlueAlpha(0, 1, 0, 1));
    context.fillRect({{0, 0}, context.size()});
}

// Gives an empty string both for a null image and for an image outside a pool, so a test that
// means the second must check for null itself.
std::string poolOf(const std::shared_ptr<TKImage>& image) {
    const auto& pool = image ? image->pixelBuffer()->memoryPool() : nullptr;
    return pool ? pool->label() : std::string();
}

} // namespace

TEST(KSIconImagePoolTests, IconImagesUpToTheDefaultSizeShareOnePool) {
    const Size icon = KSIconView::defaultIconImageSize();
    const double scale = TKScreen::mainScreen()->scale();
    const auto pool = KSIcon::iconImagePool();
    EXPECT_EQ(pool->label(), "iconImages");
    // One slot holds exactly one icon of the default size at the screen's scale.
    EXPECT_EQ(pool->slotLength(), TKGraphicsContext::bytesNeededForSizeScale(icon, scale));

    auto image = KSIcon::memoryMappedIconImageOfSizeScaleWithDrawing(icon, scale, fillGreen);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(poolOf(image), "iconImages");
    EXPECT_EQ(image->pixelBuffer()->pixelAt(0, 0), (TKPixel{0, 255, 0, 255}));
    EXPECT_EQ(pool->slotsInUse(), 1u);
    // The test holds the last reference, so dropping it destroys the image and takes the slots in
    // use from 1 to 0.
    image.reset();
    EXPECT_EQ(pool->slotsInUse(), 0u) << "the slot goes back with the image";

    const Size larger{icon.width * 2, icon.height};
    // Asked directly, the pool drawing refuses a size twice as wide as a slot allows: it logs the
    // reason and returns null. The public method below falls back to an ordinary image for the
    // same size.
    EXPECT_EQ(KSIconTestApi::iconImageOfSizeScaleDrawing(larger, scale, fillGreen), nullptr);
    EXPECT_FALSE(TestEnvironment::logs()
                     .recordsContaining("does not fit in 'iconImages' memory pool - returning nil")
                     .empty());
    const auto ordinary = KSIcon::memoryMappedIconImageOfSizeScaleWithDrawing(larger, scale, fillGreen);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_EQ(poolOf(ordinary), "") << "too large for a slot: drawn as an ordinary image";
}

TEST(KSIconImagePoolTests, AGivenImageMovesIntoThePoolWhenItFits) {
    EXPECT_EQ(KSIcon::memoryMappedIconImageForIconImage(nullptr), nullptr);
    const double scale = TKScreen::mainScreen()->scale();
    // The null pool argument makes this an ordinary image, so the move tested below really changes
    // where the pixels live.
    const auto small = TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        {10, 10}, scale, TKBitmapColorModel::RGB, false, nullptr, fillGreen);
    const auto mapped = KSIcon::memoryMappedIconImageForIconImage(small);
    EXPECT_EQ(poolOf(mapped), "iconImages");
    // The move copies the pixels unchanged.
    EXPECT_EQ(*mapped->pixelBuffer(), *small->pixelBuffer());
    // An image already in the pool comes back as it is, without using up a second slot.
    EXPECT_EQ(KSIcon::memoryMappedIconImageForIconImage(mapped), mapped);

    const Size icon = KSIconView::defaultIconImageSize();
    const auto large = TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        {icon.width * 3, icon.height}, scale, TKBitmapColorModel::RGB, false, nullptr, fillGreen);
    // An image too large for a slot is handed back untouched, so the caller gets a usable image
    // either way.
    EXPECT_EQ(KSIcon::memoryMappedIconImageForIconImage(large), large);
}

TEST(KSIconImagePoolTests, TheCalendarFaceIsDrawnInThePool) {
    // The application has to be on the device before the next statement can look it up by its
    // identifier.
    useDevice({applicationProfile("com.orvane.calendar", "Calendar", WKApplicationType::System)});
    const auto calendar =
        KSCalendarApplicationIcon::withApplication(registeredApplication("com.orvane.calendar"));
    EXPECT_EQ(poolOf(calendar->getIconImage(2)), "iconImages");
}

TEST(KSIconImagePoolTests, FolderMiniGridsShareThePoolSizedForTheLargestGrid) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(2, 16);
    auto folderIcon = KSFolderIcon::withFolder(folder);
    for (int i = 0; i < 9; ++i) {
        folder->addIcon(std::make_shared<KSLeafIcon>("cell" + std::to_string(i), "cell" + std::to_string(i)));
    }
    // Nine icons are added before the grid is asked for; at() throws if the folder has no grid,
    // where plain indexing would be undefined.
    const auto grid = folderIcon->gridImages().at(0);
    ASSERT_NE(grid, nullptr);
    const auto& pool = grid->image()->pixelBuffer()->memoryPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->label(), "gridImages");
    // The expected slot follows from the largest cell count the device allows, not from this
    // folder's nine icons, so fuller folders fit the same pool.
    const Size largest = KSIconGridImage::sizeForNumberOfRows(
        KSIconGridImage::numberOfRowsForNumberOfCells(KSFolderIcon::maxIconsInGridImage()));
    EXPECT_EQ(pool->slotLength(),
              TKGraphicsContext::bytesNeededForSizeScale(largest, TKScreen::mainScreen()->scale()));
}
