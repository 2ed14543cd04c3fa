/*
 * Draws a folder page's small icons into one bitmap and cuts single cells back out of it. Row
 * count, cell size and spacing feed one rectangle calculation, which drawing and cutting both use,
 * so a cell is read from exactly where it was painted. Fresh grids and patched grids share one
 * routine; a patch passes the old grid along as the background. Finished grids are not altered: a
 * patch yields either a new object or the old one. Bitmaps that fit take their memory from a
 * shared pool sized on first use.
 */
#include "icons/KSIconGridImage.h"

#include "base/KSDeviceClass.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKMemoryPool.h"
#include "icons/KSFolderIcon.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The main screens above this height (in points, portrait) are the large tablets'.
constexpr double kLargeTabletReferenceHeight = 1024;

// The comparison is strict, so a tablet whose screen is exactly 1024 points high takes the smaller
// metrics.
bool isLargeTablet() {
    return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > kLargeTabletReferenceHeight;
}

double mainScreenScale() {
    return TKScreen::mainScreen()->scale();
}

// Every grid image's bitmap comes from one pool ("gridImages"), its slots the
// size of the largest grid a folder icon shows, made on first use and kept.
struct KSGridImagePool {
    std::shared_ptr<TKMemoryPool> pool;

    static std::shared_ptr<KSGridImagePool> sharedInstance() {
        return SharedInstance<KSGridImagePool>::get([] {
            auto holder = std::make_shared<KSGridImagePool>();
            // The slot length is worked out once, from the device metrics and screen scale at
            // first use; later grids are compared with that fixed length.
            const Size largest = KSIconGridImage::sizeForNumberOfRows(
                KSIconGridImage::numberOfRowsForNumberOfCells(KSFolderIcon::maxIconsInGridImage()));
            holder->pool = TKMemoryPool::poolWithLabelSlotLength(
                "gridImages", TKGraphicsContext::bytesNeededForSizeScale(largest, mainScreenScale()));
            return holder;
        });
    }
};

} // namespace

KSIconGridImage::KSIconGridImage(std::shared_ptr<TKImage> image, std::size_t numberOfCells)
    : _image(std::move(image)), _numberOfCells(numberOfCells) {}

std::size_t KSIconGridImage::columns() {
    return KSDeviceIsTablet() ? 4 : 3;
}

std::size_t KSIconGridImage::numberOfRowsForNumberOfCells(std::size_t numberOfCells) {
    // Zero must be kept out because the count is unsigned: 0 - 1 would wrap to a huge number. With
    // 3 columns, 9 cells give 8 / 3 + 1 = 3 rows and 10 cells give 4.
    KS_PARAMETER_ASSERT(numberOfCells >= 1);
    return (numberOfCells - 1) / columns() + 1;
}

Size KSIconGridImage::cellSize() {
    if (!KSDeviceIsTablet()) {
        return {13, 13};
    }
    return isLargeTablet() ? Size{12, 12} : Size{11, 11};
}

Size KSIconGridImage::cellSpacing() {
    return isLargeTablet() ? Size{3.5, 3.5} : Size{3, 3};
}

// Gaps lie only between cells, one fewer than the cells in each direction, so there is no outer
// margin. On a phone 3 rows measure 3 * 13 + 2 * 3 = 45 points each way. The row count must be at
// least 1, since 0 rows would give a negative height.
Size KSIconGridImage::sizeForNumberOfRows(std::size_t numberOfRows) {
    const double c = static_cast<double>(columns());
    const double r = static_cast<double>(numberOfRows);
    const Size cell = cellSize();
    const Size spacing = cellSpacing();
    return {c * cell.width + (c - 1) * spacing.width, r * cell.height + (r - 1) * spacing.height};
}

Rect KSIconGridImage::rectAtIndexMaxCount(std::size_t cellIndex, std::size_t maxCount) {
    return _rectAtIndexMaxCountRightToLeft(cellIndex, maxCount, false);
}

Rect KSIconGridImage::_rectAtIndexMaxCountRightToLeft(std::size_t cellIndex, std::size_t maxCount,
                                                      bool rightToLeft) {
    const std::size_t c = columns();
    const Size cell = cellSize();
    const Size spacing = cellSpacing();
    const std::size_t column = cellIndex % c;
    const std::size_t row = cellIndex / c;
    const double pitch = cell.width + spacing.width;
    double x = pitch * static_cast<double>(rightToLeft ? c - column - 1 : column);
    const double y = static_cast<double>(row) * (cell.height + spacing.height);
    // Only the last row is shifted, by half the width of its missing cells. On a phone the pitch
    // is 16, so 7 cells leave 2 empty and cell 6 moves from x = 0 to 16, the middle column. A full
    // last row has no empty cells and a shift of 0. Rounding down keeps the shift in whole points:
    // one empty cell at a pitch of 15.5 gives 7, not 7.75.
    if (row + 1 == numberOfRowsForNumberOfCells(maxCount)) {
        const double emptyCells = static_cast<double>(c * (row + 1) - maxCount);
        const double shift = std::floor(pitch * emptyCells / 2);
        // Mirrored rows start from the right edge, so centring them means moving left.
        x += rightToLeft ? -shift : shift;
    }
    return Rect::make(x, y, cell.width, cell.height);
}

std::shared_ptr<KSIconGridImage>
KSIconGridImage::gridImageForNumberOfCellsWithCellImageProviderBlock(std::size_t numberOfCells,
                                                                     const CellImageProvider& provider) {
    return _gridImageForNumberOfCellsWithPreviousGridImageCellImageProviderBlock(numberOfCells, nullptr,
                                                                                 provider);
}

std::shared_ptr<KSIconGridImage>
KSIconGridImage::gridImageByPatchingWithCellImageProviderBlock(const CellImageProvider& provider) {
    // Passing itself as the previous grid needs this object to be owned by a shared pointer.
    // Reusing its cell count keeps each rectangle where the old picture has it.
    return _gridImageForNumberOfCellsWithPreviousGridImageCellImageProviderBlock(
        _numberOfCells, sharedFromThis<KSIconGridImage>(), provider);
}

std::shared_ptr<KSIconGridImage>
KSIconGridImage::_gridImageForNumberOfCellsWithPreviousGridImageCellImageProviderBlock(
    std::size_t numberOfCells, std::shared_ptr<KSIconGridImage> previous, const CellImageProvider& provider) {
    KS_PARAMETER_ASSERT(numberOfCells >= 1);
    std::vector<std::shared_ptr<TKImage>> cells;
    cells.reserve(numberOfCells);
    // The provider runs once per cell, in index order and before any drawing, so a patch that
    // changes nothing is noticed without making a bitmap.
    for (std::size_t index = 0; index < numberOfCells; ++index) {
        cells.push_back(provider(index));
    }
    const bool nothingNew = std::ranges::none_of(cells, [](const auto& cell) { return cell != nullptr; });
    // Without a previous grid the work goes on even if no cell has an image, and the result is a
    // grid with an empty picture.
    if (previous && nothingNew) {
        return previous;
    }
    const Size size = sizeForNumberOfRows(numberOfRowsForNumberOfCells(numberOfCells));
    // A grid larger than the largest a folder shows is drawn outside the pool.
    const std::shared_ptr<TKMemoryPool> pool = KSGridImagePool::sharedInstance()->pool;
    const double scale = mainScreenScale();
    const auto drawing = [&](TKGraphicsContext& context) {
        // The old picture goes down first, so cells without a new image keep their old look.
        if (previous && previous->_image) {
            context.drawImageInRect(*previous->_image, {{0, 0}, previous->_image->size()});
        }
        for (std::size_t index = 0; index < numberOfCells; ++index) {
            if (!cells[index]) {
                continue;
            }
            const Rect rect = rectAtIndexMaxCount(index, numberOfCells);
            // Drawing a new icon straight over the old one would let the old show through its
            // transparent parts. The copy blend replaces the pixels with clear ones instead of
            // mixing, and restoring the state lets the icon itself blend normally.
            if (previous) {
                context.saveGState();
                context.setBlendMode(TKBlendMode::Copy);
                context.setFillColor(TKColor(0, 0));
                context.fillRect(rect);
                context.restoreGState();
            }
            context.drawImageInRect(*cells[index], rect);
        }
    };
    auto image = TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        size, scale, TKBitmapColorModel::RGB, false,
        TKGraphicsContext::bytesNeededForSizeScale(size, scale) <= pool->slotLength() ? pool : nullptr, drawing);
    // When no bitmap can be made, a patch falls back to the old grid and a fresh build returns
    // null, so callers of the fresh build must check.
    if (!image) {
        return previous;
    }
    // The constructor is private, which rules out make_shared here.
    return std::shared_ptr<KSIconGridImage>(new KSIconGridImage(std::move(image), numberOfCells));
}

std::shared_ptr<TKImage> KSIconGridImage::iconImageAtIndex(std::size_t cellIndex) const {
    if (!_image || cellIndex >= _numberOfCells) {
        return nullptr;
    }
    // The grid's own cell count must be used, because it decides which row is centred and so where
    // the cell lies.
    const Rect rect = rectAtIndexMaxCount(cellIndex, _numberOfCells);
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        rect.size, _image->scale(), TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    context->drawImageFromRectInRect(*_image, rect, {{0, 0}, rect.size});
    return context->makeImage();
}
