#include "welkin/WKSceneContent.h"

#include "welkin/WKSceneLayer.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

namespace {

// An image over the surface's own pixels, without a copy: the image keeps the
// surface alive, which no one draws into again.
std::shared_ptr<TKImage> imageOfPicture(const WKSceneContent::Picture& picture) {
    std::shared_ptr<const TKPixelBuffer> pixels(picture.surface, &picture.surface->pixelBuffer());
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::move(pixels), picture.scale, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
}

std::shared_ptr<TKLayer> makeLayerWithBounds(const std::vector<WKSceneContent::Picture>& pictures,
                                             const Rect& bounds) {
    auto root = std::make_shared<TKLayer>();
    root->setBounds(bounds);
    root->setPosition({bounds.width() / 2, bounds.height() / 2});
    for (const WKSceneContent::Picture& picture : pictures) {
        auto layer = std::make_shared<TKLayer>();
        layer->setFrame(
            {{0, 0}, {picture.surface->width() / picture.scale, picture.surface->height() / picture.scale}});
        layer->setContentsScale(picture.scale);
        layer->setContents(imageOfPicture(picture));
        root->addSublayer(layer);
    }
    return root;
}

} // namespace

std::shared_ptr<const WKSceneContent>
WKSceneContent::contentOfLayersExcludingContextIDs(const std::vector<std::shared_ptr<WKSceneLayer>>& layers,
                                                   const std::set<std::uint32_t>& excludedContextIDs) {
    KS_ASSERT_MAIN_THREAD();
    std::vector<Picture> pictures;
    for (const std::shared_ptr<WKSceneLayer>& layer : layers) {
        if (layer->surface() && !excludedContextIDs.contains(layer->contextID())) {
            pictures.push_back({layer->surface(), layer->scale()});
        }
    }
    return std::make_shared<const WKSceneContent>(std::move(pictures));
}

std::shared_ptr<TKLayer> WKSceneContent::layerWithBounds(const Rect& bounds) const {
    // Off the main thread layers join no transaction and run no actions; on
    // it, an animation block around the caller must not animate the new tree.
    if (!DispatchQueue::isMainThread()) {
        return makeLayerWithBounds(_pictures, bounds);
    }
    TKLayerTransaction::begin();
    TKLayerTransaction::setDisableActions(true);
    std::shared_ptr<TKLayer> root = makeLayerWithBounds(_pictures, bounds);
    TKLayerTransaction::commit();
    return root;
}
