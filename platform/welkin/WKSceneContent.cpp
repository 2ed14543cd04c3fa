#include "welkin/WKSceneContent.h"

#include "welkin/WKSceneLayer.h"

#include "dispatch/DispatchQueue.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// One 8-bit component times another, over 255, rounded as the compositor
// rounds it.
std::uint8_t multiplied(std::uint8_t a, std::uint8_t b) {
    const unsigned t = unsigned(a) * b + 0x80;
    return std::uint8_t(((t >> 8) + t) >> 8);
}

// Whether `count` bytes are all zero.
bool isClear(const std::uint8_t* bytes, std::size_t count) {
    // Each byte equal to the one before it, and the first zero.
    return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// `source` over `destination`, premultiplied, as the compositor lays one
// picture over another: each component is the source's plus what the
// source's alpha leaves of the destination's, at most 255. Only `rows` of
// the source may hold anything.
void layOver(const TKPixelBuffer& source, WKSceneContent::Rows rows, TKPixelBuffer& destination) {
    constexpr int kAlpha = 3; // blue, green, red, alpha
    const int width = destination.width();
    const std::size_t rowBytes = std::size_t(width) * TKPixelBuffer::kBytesPerPixel;
    for (int y = std::max(rows.begin, 0); y < std::min(rows.end, destination.height()); ++y) {
        const std::uint8_t* from = source.data() + std::size_t(y) * source.bytesPerRow();
        // Clear pixels change nothing, and a picture's drawn rows may still hold clear ones.
        if (isClear(from, rowBytes)) {
            continue;
        }
        std::uint8_t* to = destination.data() + std::size_t(y) * destination.bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = from + x * TKPixelBuffer::kBytesPerPixel;
            std::uint8_t* under = to + x * TKPixelBuffer::kBytesPerPixel;
            // The sums below, for the two kinds of pixel most of a picture
            // is made of: a clear one leaves what is under it, an opaque one
            // replaces it.
            if (pixel[kAlpha] == 0 && pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) {
                continue;
            }
            if (pixel[kAlpha] == 0xFF) {
                std::memcpy(under, pixel, TKPixelBuffer::kBytesPerPixel);
                continue;
            }
            const std::uint8_t left = std::uint8_t(0xFF - pixel[kAlpha]);
            for (int component = 0; component < 4; ++component) {
                const unsigned sum = unsigned(pixel[component]) + multiplied(under[component], left);
                under[component] = std::uint8_t(sum > 0xFF ? 0xFF : sum);
            }
        }
    }
}

// `source` into `destination` of the same size, pixel for pixel.
void copyPixels(const TKPixelBuffer& source, TKPixelBuffer& destination) {
    if (source.bytesPerRow() == destination.bytesPerRow()) {
        std::memcpy(destination.data(), source.data(), std::size_t(destination.height()) * destination.bytesPerRow());
        return;
    }
    const std::size_t rowBytes = std::size_t(destination.width()) * TKPixelBuffer::kBytesPerPixel;
    for (int y = 0; y < destination.height(); ++y) {
        std::memcpy(destination.data() + std::size_t(y) * destination.bytesPerRow(),
                    source.data() + std::size_t(y) * source.bytesPerRow(), rowBytes);
    }
}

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
            pictures.push_back({layer->surface(), layer->scale(), layer->drawnRows()});
        }
    }
    return std::make_shared<const WKSceneContent>(std::move(pictures));
}

WKSceneContent::Rows WKSceneContent::drawnRowsOfSurface(const TKPixelSurface& surface) {
    const TKPixelBuffer& pixels = surface.pixelBuffer();
    const std::size_t rowBytes = std::size_t(pixels.width()) * TKPixelBuffer::kBytesPerPixel;
    const auto rowIsClear = [&](int y) { return isClear(pixels.data() + std::size_t(y) * pixels.bytesPerRow(), rowBytes); };
    Rows rows{0, pixels.height()};
    while (rows.begin < rows.end && rowIsClear(rows.begin)) {
        ++rows.begin;
    }
    while (rows.end > rows.begin && rowIsClear(rows.end - 1)) {
        --rows.end;
    }
    return rows;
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

std::shared_ptr<TKPixelSurface> WKSceneContent::surfaceOfPicturesLinedUpWithBoundsScale(const Rect& bounds,
                                                                                      double scale,
                                                                                      const Spare& spare) const {
    if (_pictures.empty() || bounds.origin.x != 0 || bounds.origin.y != 0 || !(scale > 0)) {
        return nullptr;
    }
    const double width = std::ceil(bounds.width() * scale);
    const double height = std::ceil(bounds.height() * scale);
    for (const Picture& picture : _pictures) {
        if (picture.scale != scale || picture.surface->width() != width || picture.surface->height() != height) {
            return nullptr;
        }
    }
    // Every pixel is painted: the bottom picture over nothing is that picture.
    std::shared_ptr<TKPixelSurface> surface =
        TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing(int(width), int(height), spare ? spare() : nullptr);
    if (!surface) {
        return nullptr;
    }
    TKPixelBuffer& pixels = surface->pixelBuffer();
    copyPixels(_pictures.front().surface->pixelBuffer(), pixels);
    for (std::size_t above = 1; above < _pictures.size(); ++above) {
        const Picture& picture = _pictures[above];
        layOver(picture.surface->pixelBuffer(), picture.drawnRows.value_or(Rows{0, pixels.height()}), pixels);
    }
    return surface;
}
