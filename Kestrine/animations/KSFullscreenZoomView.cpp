/*
 * Builds the whole picture in one pass. The factory looks up the snapshot's image for the
 * orientation, works out the split offset, adds either one image view or two clipped copies, and
 * last decides on the black background. Rasterization follows the same path: the constructor turns
 * it on, the factory turns it off, and the black background turns it on again, so these steps must
 * keep their order.
 */
#include "animations/KSFullscreenZoomView.h"

#include "base/KSDeviceClass.h"
#include "base/KSScreenScale.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"

#include <cmath>

std::shared_ptr<KSFullscreenZoomView> KSFullscreenZoomView::withConfiguration(const Configuration& configuration) {
    auto view = std::make_shared<KSFullscreenZoomView>(ConstructionToken(), configuration.containingBounds);
    // Rasterizing pays only for a flat black picture.
    KSSetShouldRasterizeLayer(view->layer(), false);
    const std::shared_ptr<TKImage> image =
        configuration.snapshot
            ? configuration.snapshot->imageForInterfaceOrientation(static_cast<std::int64_t>(configuration.snapshotOrientation))
            : nullptr;
    if (image) {
        view->_splitOffset = _splitOffsetFor(configuration);
        if (view->_splitOffset > 0) {
            view->_addSplitImage(image, configuration);
        } else {
            auto imageView = std::make_shared<TKImageView>(image);
            imageView->setFrame(configuration.contentFrame);
            view->addSubview(imageView);
        }
    }
    // An image exists only if there is a snapshot, so the snapshot needs no check of its own here.
    // An image with an alpha channel whose snapshot counts as opaque gets black behind it, so what
    // lies below the view does not show through.
    const bool alphaOverOpaque = image && image->alphaInfo() != TKImageAlphaInfo::None &&
                                 configuration.snapshot->isImageOpaque();
    if (configuration.forJail || !image || alphaOverOpaque) {
        view->_addBlackBackground();
    }
    return view;
}

KSFullscreenZoomView::KSFullscreenZoomView(ConstructionToken token, const Rect& frame) : KSZoomView(token, frame) {
    layer()->setEdgeAntialiasingMask(0);
    layer()->setName("zoomView");
    KSSetShouldRasterizeLayer(layer(), true);
}

double KSFullscreenZoomView::_splitOffsetFor(const Configuration& configuration) {
    // The platform's status bars have no double-height styles, so a snapshot
    // was always taken under a single-height bar.
    if (!configuration.doubleHeightStatusBar || !TKInterfaceOrientationIsPortrait(configuration.snapshotOrientation) ||
        configuration.statusBarFrame.isEmpty() || KSDeviceIsTablet() || configuration.preventSplit) {
        return 0;
    }
    // Half of the double-height bar is the extra height, and only the part of it that overlaps the
    // content counts. With a bar 40 high and content starting at y 20, the bottom half spans 20 to
    // 40 and the offset is 20.
    const Rect bottomHalf =
        configuration.statusBarFrame.divide(std::floor(configuration.statusBarFrame.height() * 0.5), RectEdge::MaxY)
            .slice;
    const Rect covered = bottomHalf.intersection(configuration.contentFrame);
    return covered.isNull() ? 0 : covered.height();
}

void KSFullscreenZoomView::_addSplitImage(const std::shared_ptr<TKImage>& image, const Configuration& configuration) {
    auto container = std::make_shared<TKView>(configuration.contentFrame);
    addSubview(container);
    const double width = configuration.contentFrame.width();
    const double height = configuration.contentFrame.height();
    // The clips are in the container's coordinates and leave the offset free at the top. For
    // content 460 high and an offset of 20 they cover 20 to 240 and 240 to 460, showing image rows
    // 0 to 220 and 240 to 460; the 20 rows between are dropped.
    const RectDivision halves = Rect::make(0, _splitOffset, width, height - _splitOffset)
                                    .divide(std::floor((height - _splitOffset) * 0.5), RectEdge::MinY);
    // The upper half shows the image's top, moved down; the lower half its bottom, where it was.
    const struct {
        Rect clip;
        double imageY;
    } pieces[] = {{halves.slice, 0}, {halves.remainder, halves.remainder.height() - height}};
    for (const auto& piece : pieces) {
        auto clip = std::make_shared<TKView>(piece.clip);
        clip->setClipsToBounds(true);
        auto imageView = std::make_shared<TKImageView>(image);
        imageView->setFrame(Rect::make(0, piece.imageY, width, height));
        if (configuration.needsZoomFilter) {
            imageView->layer()->setMagnificationFilter(TKLayerScalingFilterNearest);
        }
        clip->addSubview(imageView);
        container->addSubview(clip);
    }
}

void KSFullscreenZoomView::_addBlackBackground() {
    setBackgroundColor(TKColor::blackColor());
    KSSetShouldRasterizeLayer(layer(), true);
    layer()->setAllowsGroupOpacity(true);
}
