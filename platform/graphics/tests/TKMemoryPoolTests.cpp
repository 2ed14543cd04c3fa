/*
 * Checks a pool of equal-length byte slots, first by itself and then as the storage behind drawn
 * images. A slot stays in use for as long as its handle, or the image whose pixels lie in it, is
 * alive; letting go of that owner is what returns it, so the tests work through scopes and resets.
 * The pool grows when a slot is asked for and none is free, which is why slotsInUse and slotCount
 * are checked separately.
 */
#include "graphics/TKMemoryPool.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 4 x 4 point image at scale 2 takes 8 x 8 pixels of 4 bytes.
constexpr std::size_t kSlot = 8 * 8 * 4;

// The size is in points and the scale is fixed at 2, so a w x h image needs 2w x 2h x 4 bytes. The
// result is null when that exceeds the pool's slot; a null pool means the pixels are allocated
// outside any pool.
std::shared_ptr<TKImage> drawRed(const Size& size, const std::shared_ptr<TKMemoryPool>& pool) {
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        size, 2, TKBitmapColorModel::RGB, false, pool, [&](TKGraphicsContext& context) {
            context.setFillColor(*TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
            context.fillRect({{0, 0}, size});
        });
}

TEST(TKMemoryPoolTest, ASlotGivenBackIsHandedOutAgain) {
    const auto pool = TKMemoryPool::poolWithLabelSlotLength("test", 64);
    std::uint8_t* first = nullptr;
    {
        TKMemoryPoolSlot slot = pool->checkOutSlot();
        first = slot.data();
        EXPECT_EQ(slot.length(), 64u);
        EXPECT_EQ(pool->slotsInUse(), 1u);
        // Declared after the first slot and so destroyed before it: at the closing brace this one
        // goes back first and the other last, which the last-in, first-out check below depends on.
        TKMemoryPoolSlot second = pool->checkOutSlot();
        EXPECT_NE(second.data(), first);
        EXPECT_EQ(pool->slotCount(), 2u);
    }
    EXPECT_EQ(pool->slotsInUse(), 0u);
    const TKMemoryPoolSlot again = pool->checkOutSlot();
    EXPECT_EQ(again.data(), first) << "the slot given back last goes out first";
    EXPECT_EQ(pool->slotCount(), 2u) << "no new slot while one is free";
}

TEST(TKMemoryPoolTest, AnImageDrawnInThePoolKeepsItsSlotUntilItGoes) {
    const auto pool = TKMemoryPool::poolWithLabelSlotLength("icons", kSlot);
    auto image = drawRed({4, 4}, pool);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelBuffer()->memoryPool(), pool);
    EXPECT_EQ(image->pixelBuffer()->pixelAt(3, 3), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(pool->slotsInUse(), 1u);

    // A copy of the pixels has bytes of its own.
    const TKPixelBuffer copy(*image->pixelBuffer());
    EXPECT_EQ(copy.memoryPool(), nullptr);
    EXPECT_EQ(copy, *image->pixelBuffer());

    // The image was the slot's one owner, as the copy above has its own bytes, so this reset
    // brings the count to zero.
    image.reset();
    EXPECT_EQ(pool->slotsInUse(), 0u);
    const auto next = drawRed({2, 2}, pool);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->pixelBuffer()->pixelAt(0, 0), (TKPixel{255, 0, 0, 255}));
    EXPECT_EQ(next->pixelBuffer()->byteCount(), 4u * 4u * 4u) << "a smaller image uses part of a slot";
    EXPECT_EQ(pool->slotCount(), 1u);
}

TEST(TKMemoryPoolTest, AnImageLargerThanASlotIsRefused) {
    const auto pool = TKMemoryPool::poolWithLabelSlotLength("icons", kSlot);
    // 5 x 4 points take 10 x 8 x 4 = 320 bytes against a slot of 256. The slot count of zero below
    // shows that the refusal comes before any slot is made.
    EXPECT_EQ(drawRed({5, 4}, pool), nullptr);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("do not fit a slot").empty());
    EXPECT_EQ(pool->slotCount(), 0u);
    EXPECT_EQ(TKGraphicsContext::bytesNeededForSizeScale({4, 4}, 2), kSlot);
    EXPECT_EQ(TKGraphicsContext::bytesNeededForSizeScale({0, 4}, 2), 0u);
}

TEST(TKMemoryPoolTest, AnImageMovesIntoThePoolWhenItFits) {
    const auto pool = TKMemoryPool::poolWithLabelSlotLength("icons", kSlot);
    // The template mode differs from what drawing gives, so the check below can tell that the move
    // carries it along with the scale and pixels.
    const auto outside =
        drawRed({4, 4}, nullptr)->imageWithRenderingMode(TKImageRenderingMode::AlwaysTemplate);
    ASSERT_EQ(outside->pixelBuffer()->memoryPool(), nullptr);

    const auto inside = outside->imageWithPixelsInMemoryPool(pool);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->pixelBuffer()->memoryPool(), pool);
    EXPECT_EQ(*inside->pixelBuffer(), *outside->pixelBuffer());
    EXPECT_DOUBLE_EQ(inside->scale(), 2);
    EXPECT_EQ(inside->renderingMode(), TKImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(inside->imageWithPixelsInMemoryPool(pool), inside) << "already in the pool";
    // 12 x 12 x 4 = 576 bytes do not fit in 256, and the move yields null rather than the image
    // unmoved.
    EXPECT_EQ(drawRed({6, 6}, nullptr)->imageWithPixelsInMemoryPool(pool), nullptr);
}

} // namespace
