#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <functional>
#include <memory>

class TKImage;

// The miniature a folder icon shows of one folder page: a fixed number of
// cells, each a small icon image, in rows and columns of fixed cell sizes
// and spacings per device, the last row centred. It is built from a block
// that supplies the cell images and patched cell by cell. The picture is a
// toolkit image (image()) at the main screen's scale. Main thread only.
class KSIconGridImage final : public Object {
public:
    // The image of a cell, or none to leave it empty (or, when patching, as it was).
    using CellImageProvider = std::function<std::shared_ptr<TKImage>(std::size_t cellIndex)>;

    // Requires at least one cell.
    static std::shared_ptr<KSIconGridImage>
    gridImageForNumberOfCellsWithCellImageProviderBlock(std::size_t numberOfCells,
                                                        const CellImageProvider& provider);
    // A new grid of the same cells drawn over this one, with the cells the
    // block gives an image for replaced; this very grid when it gives none.
    std::shared_ptr<KSIconGridImage>
    gridImageByPatchingWithCellImageProviderBlock(const CellImageProvider& provider);

    const std::shared_ptr<TKImage>& image() const { return _image; }
    std::size_t numberOfCells() const { return _numberOfCells; }
    std::size_t numberOfColumns() const { return columns(); }
    std::size_t numberOfRows() const { return numberOfRowsForNumberOfCells(_numberOfCells); }
    // The cell cut out of the picture; none when the cell is beyond the grid or the cut fails.
    std::shared_ptr<TKImage> iconImageAtIndex(std::size_t cellIndex) const;

    // Metrics, by device: a phone has 3 columns of 13-point cells 3 points
    // apart; a tablet 4 columns of 11-point cells 3 points apart, a tablet
    // whose main screen is more than 1024 points high 12-point cells 3.5 apart.
    static std::size_t columns();
    // n cells (at least one) fill (n - 1) / columns + 1 rows.
    static std::size_t numberOfRowsForNumberOfCells(std::size_t numberOfCells);
    static Size cellSize();
    static Size cellSpacing();
    static Size sizeForNumberOfRows(std::size_t numberOfRows);
    // The cell's rectangle in a grid of `maxCount` cells, in points: left to
    // right (the toolkit lays out left to right), a short last row centred.
    static Rect rectAtIndexMaxCount(std::size_t cellIndex, std::size_t maxCount);

private:
    KSIconGridImage(std::shared_ptr<TKImage> image, std::size_t numberOfCells);
    static std::shared_ptr<KSIconGridImage>
    _gridImageForNumberOfCellsWithPreviousGridImageCellImageProviderBlock(
        std::size_t numberOfCells, std::shared_ptr<KSIconGridImage> previous,
        const CellImageProvider& provider);

    std::shared_ptr<TKImage> _image;
    std::size_t _numberOfCells;

    friend class KSIconGridImageTestApi;
    // The same in either layout direction (right to left mirrors the columns).
    static Rect _rectAtIndexMaxCountRightToLeft(std::size_t cellIndex, std::size_t maxCount,
                                                bool rightToLeft);
};
