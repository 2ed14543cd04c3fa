/*
 * Turns encoded data, pixel buffers, surfaces or a drawing function into images, and draws,
 * shrinks or encodes them. Factories that take encoded data meet in decode, which picks the codec
 * and records whether there is alpha. Pixels may be absent for a while: code that needs them goes
 * through pixelBuffer(), which has _makePixels run the maker or decode the kept data again.
 * Thumbnails and encoders first take the upright pixels, so the orientation is already worked into
 * their results. Copies with other hints share the pixels, the kept data and the maker. Drawing
 * goes to the top of the calling thread's context stack.
 */
#include "graphics/TKImage.h"
#include "graphics/TKSurfaceImage.h"

#include "graphics/TKMemoryPool.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/JPEGCodec.h"
#include "graphics/PNGCodec.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKPixelSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <utility>

namespace {

Logger& imageLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Image");
    return logger;
}

// Indexed by the enumerator's value, so the names must stay in the order of TKImageOrientation,
// from Up at 0 to RightMirrored at 7.
const char* orientationName(TKImageOrientation orientation) {
    static constexpr const char* names[] = {"up",         "down",         "left",         "right",
                                            "upMirrored", "downMirrored", "leftMirrored", "rightMirrored"};
    return names[static_cast<int>(orientation)];
}

// True for the quarter turns, where the shown width is the stored height. With no default case, a
// compiler can warn when a new orientation is not handled here.
bool swapsSides(TKImageOrientation orientation) {
    switch (orientation) {
    case TKImageOrientation::Left:
    case TKImageOrientation::Right:
    case TKImageOrientation::LeftMirrored:
    case TKImageOrientation::RightMirrored:
        return true;
    case TKImageOrientation::Up:
    case TKImageOrientation::Down:
    case TKImageOrientation::UpMirrored:
    case TKImageOrientation::DownMirrored:
        break;
    }
    return false;
}

bool isOpaque(const TKPixelBuffer& pixels) {
    // Each pixel a native word with its alpha in the top byte: the words of a
    // block are combined without a branch, so that the loop runs many at a
    // time, and only the block's result is tested.
    constexpr std::uint32_t kAlpha = 0xff000000u;
    // Counted in pixels. With 600 pixels, two blocks cover 0 to 511 and the plain loop below tests
    // the other 88. A buffer without pixels passes both loops and counts as opaque.
    constexpr std::size_t kBlock = 256;
    const std::uint8_t* data = pixels.data();
    const std::size_t count = pixels.byteCount() / TKPixelBuffer::kBytesPerPixel;
    std::size_t index = 0;
    for (; index + kBlock <= count; index += kBlock) {
        // Starts with the alpha bits set, and a bit survives only if each word of the block has
        // it. One alpha of 254 among 255s leaves 0xfe in the top byte, which fails the test after
        // the block.
        std::uint32_t all = kAlpha;
        for (std::size_t at = index; at < index + kBlock; ++at) {
            std::uint32_t word;
            // Copying the bytes reads a whole word without requiring the data to be aligned for
            // one or breaking the aliasing rules.
            std::memcpy(&word, data + at * TKPixelBuffer::kBytesPerPixel, sizeof word);
            all &= word;
        }
        if ((all & kAlpha) != kAlpha) {
            return false;
        }
    }
    for (; index < count; ++index) {
        // Byte 3 of a pixel is the top byte of its word on a little-endian machine, so this tests
        // the same alpha as the blocks do.
        if (data[index * TKPixelBuffer::kBytesPerPixel + 3] != 255) {
            return false;
        }
    }
    return true;
}

// The scale divides the pixel sides in size(), so 0 would give infinite sizes and NaN would spread
// into each rect worked out from them.
void requireScale(double scale) {
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
}

// The pixels of PNG or JPEG data and whether they carry alpha, or why there
// are none. A JPEG is decoded at the smallest scale that still gives
// `maxPixelSize` pixels (all of them when it is 0).
std::variant<PNGCodec::DecodedImage, std::string> decodeData(const std::vector<std::uint8_t>& data,
                                                             int maxPixelSize) {
    if (PNGCodec::isPNGData(data)) {
        // The size limit is not applied to PNG data: it comes back in full, and decode shrinks it
        // afterwards.
        return PNGCodec::decode(data);
    }
    if (!JPEGCodec::isJPEGData(data)) {
        return std::string("neither PNG nor JPEG data");
    }
    auto jpeg = JPEGCodec::decode(data, maxPixelSize);
    if (auto* reason = std::get_if<std::string>(&jpeg)) {
        return std::move(*reason);
    }
    // The result takes the PNG form so that callers handle one type; false marks the pixels as
    // having no alpha.
    return PNGCodec::DecodedImage{std::move(std::get<TKPixelBuffer>(jpeg)), false};
}

// The pixels, or for an image without alpha a copy whose alpha bytes are
// 255 where they were not.
std::shared_ptr<const TKPixelBuffer> withAlphaOf(std::shared_ptr<const TKPixelBuffer> pixels,
                                                 TKImageAlphaInfo alphaInfo) {
    // The buffer is handed back uncopied when its alpha counts or is already 255 throughout.
    // Otherwise a copy is changed, because the caller or other images may hold the same buffer.
    if (alphaInfo != TKImageAlphaInfo::None || isOpaque(*pixels)) {
        return pixels;
    }
    auto opaque = std::make_shared<TKPixelBuffer>(*pixels);
    for (std::size_t index = 3; index < opaque->byteCount(); index += TKPixelBuffer::kBytesPerPixel) {
        opaque->data()[index] = 255;
    }
    return opaque;
}

} // namespace

// The first four numbers turn or flip, and the last two shift the result back so that it starts at
// 0, 0. For Left, x becomes y and y becomes w - x: in an image 4 wide and 2 high the top right
// corner (4, 0) lands on (0, 0), and the result is 2 wide and 4 high. LeftMirrored only exchanges
// x and y, so it needs no shift.
AffineTransform TKImageOrientationTransform(TKImageOrientation orientation, int width, int height) {
    const double w = width;
    const double h = height;
    switch (orientation) {
    case TKImageOrientation::Up:
        break;
    case TKImageOrientation::Down:
        return {-1, 0, 0, -1, w, h};
    case TKImageOrientation::Left:
        return {0, -1, 1, 0, 0, w};
    case TKImageOrientation::Right:
        return {0, 1, -1, 0, h, 0};
    case TKImageOrientation::UpMirrored:
        return {-1, 0, 0, 1, w, 0};
    case TKImageOrientation::DownMirrored:
        return {1, 0, 0, -1, 0, h};
    case TKImageOrientation::LeftMirrored:
        return {0, 1, 1, 0, 0, 0};
    case TKImageOrientation::RightMirrored:
        return {0, -1, -1, 0, h, w};
    }
    return {};
}

// The sizes are read from the member _pixels, since the parameter has been moved from by then.
// This relies on _pixels being declared before them in the class. Null pixels give 0 x 0, which
// the maker factory then replaces.
TKImage::TKImage(std::shared_ptr<const TKPixelBuffer> pixels, double scale, TKImageOrientation orientation,
                 TKImageAlphaInfo alphaInfo)
    : _pixels(std::move(pixels)), _pixelWidth(_pixels ? _pixels->width() : 0),
      _pixelHeight(_pixels ? _pixels->height() : 0), _scale(scale), _orientation(orientation), _alphaInfo(alphaInfo) {}

std::shared_ptr<TKImage> TKImage::imageWithContentsOfFile(const std::string& path, StoredFileKind kind) {
    const std::optional<Bytes> data = FileManager::readFile(path, kind);
    if (!data) {
        imageLog().error("Cannot read an image from %{public}s", path);
        return nullptr;
    }
    return decode(*data, 1, 0);
}

std::shared_ptr<TKImage> TKImage::imageWithData(const Bytes& data) {
    return decode(data, 1, 0);
}

std::shared_ptr<TKImage> TKImage::imageWithDataScale(const Bytes& data, double scale) {
    requireScale(scale);
    return decode(data, scale, 0);
}

std::shared_ptr<TKImage> TKImage::purgeableImageWithDataScale(const Bytes& data, double scale) {
    requireScale(scale);
    // Decoding before keeping the data means that bad data is refused at once, and that the pixel
    // size stays known after the pixels are purged.
    std::shared_ptr<TKImage> image = decode(data, scale, 0);
    if (image) {
        image->_encoded = std::make_shared<const Bytes>(data);
    }
    return image;
}

// Only the kept data makes it possible to get the pixels back, so an image with a maker keeps its
// pixels. This clears this image's reference alone: a copy with other hints holds its own, and the
// memory is freed when the last one goes.
void TKImage::purgePixels() const {
    if (_encoded) {
        _pixels = nullptr;
    }
}

void TKImage::_makePixels() const {
    if (_maker) {
        // The copies of an image (other hints) share what was made.
        if (!_maker->made) {
            // The function is taken out of the maker before it runs, so it cannot run a second
            // time, and what it captured is released once this statement ends.
            TKPixelBuffer made = std::exchange(_maker->make, nullptr)();
            // The declared size has already been given out by size() and pixelWidth(), so pixels
            // of another size cannot be taken over.
            if (made.width() == _pixelWidth && made.height() == _pixelHeight) {
                _maker->made = withAlphaOf(std::make_shared<const TKPixelBuffer>(std::move(made)), _alphaInfo);
            } else {
                imageLog().fault("An image of %d x %d pixels was made %d x %d: it shows clear", _pixelWidth,
                                 _pixelHeight, made.width(), made.height());
                _maker->made = std::make_shared<const TKPixelBuffer>(_pixelWidth, _pixelHeight);
            }
        }
        _pixels = _maker->made;
        return;
    }
    // Otherwise only a purgeable image is ever without pixels; its data decoded once.
    auto decoded = decodeData(*_encoded, 0);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        imageLog().error("Cannot decode a purged image again (%{public}s): it shows clear", *reason);
        _pixels = std::make_shared<const TKPixelBuffer>(_pixelWidth, _pixelHeight);
        return;
    }
    _pixels = std::make_shared<const TKPixelBuffer>(std::move(std::get<PNGCodec::DecodedImage>(decoded).pixels));
}

std::shared_ptr<TKImage> TKImage::thumbnailWithDataMaxPixelSize(const Bytes& data, int maxPixelSize) {
    KS_PARAMETER_ASSERT(maxPixelSize > 0);
    return decode(data, 1, maxPixelSize);
}

std::shared_ptr<TKImage> TKImage::decode(const Bytes& data, double scale, int maxPixelSize) {
    auto decoded = decodeData(data, maxPixelSize);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        imageLog().error("Refusing image data of %zu bytes: %{public}s", data.size(), *reason);
        return nullptr;
    }
    auto& [pixels, hasAlpha] = std::get<PNGCodec::DecodedImage>(decoded);
    std::shared_ptr<TKImage> image(
        new TKImage(std::make_shared<const TKPixelBuffer>(std::move(pixels)), scale, TKImageOrientation::Up,
                    hasAlpha ? TKImageAlphaInfo::PremultipliedFirst : TKImageAlphaInfo::None));
    // A JPEG decoded at a reduced scale can still be larger than the limit, and a PNG has its full
    // size, so both get their final size here.
    return maxPixelSize > 0 ? image->fittedToMaxPixelSize(maxPixelSize) : image;
}

std::shared_ptr<TKImage>
TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::shared_ptr<const TKPixelBuffer> pixels,
                                                       double scale, TKImageOrientation orientation,
                                                       TKImageAlphaInfo alphaInfo) {
    KS_PARAMETER_ASSERT(pixels != nullptr);
    requireScale(scale);
    return std::shared_ptr<TKImage>(
        new TKImage(withAlphaOf(std::move(pixels), alphaInfo), scale, orientation, alphaInfo));
}

bool TKImage::hasOnlyOpaquePixels() const {
    int known = _opaqueKnown.value.load(std::memory_order_relaxed);
    // The first call scans the pixels, making or decoding them if they are absent. Relaxed order
    // is enough because no other data depends on this number, and threads that scan the same
    // pixels store the same answer.
    if (known < 0) {
        known = isOpaque(*pixelBuffer()) ? 1 : 0;
        _opaqueKnown.value.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

std::shared_ptr<TKImage> TKImage::imageWithPixelSizeScaleAlphaInfoMaker(int width, int height, double scale,
                                                                        TKImageAlphaInfo alphaInfo,
                                                                        std::function<TKPixelBuffer()> maker) {
    KS_PARAMETER_ASSERT(TKPixelBuffer::isValidPixelSize(width, height) && maker);
    requireScale(scale);
    // The constructor sees no pixels and sets the size to 0 x 0. The declared size is filled in
    // next, so that size() answers without running the maker.
    std::shared_ptr<TKImage> image(new TKImage(nullptr, scale, TKImageOrientation::Up, alphaInfo));
    image->_pixelWidth = width;
    image->_pixelHeight = height;
    image->_maker = std::make_shared<Maker>(Maker{std::move(maker), nullptr});
    return image;
}

std::shared_ptr<TKImage> TKImage::imageWithPixelSurfaceScaleOpaque(const TKPixelSurface& surface,
                                                                   double scale, bool opaque) {
    return imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(surface.pixelBuffer()), scale, TKImageOrientation::Up,
        opaque ? TKImageAlphaInfo::None : TKImageAlphaInfo::PremultipliedFirst);
}

std::shared_ptr<TKImage> TKImage::imageWithPixelsInMemoryPool(const std::shared_ptr<TKMemoryPool>& pool) const {
    KS_PARAMETER_ASSERT(pool != nullptr);
    if (pixelBuffer()->memoryPool() == pool) {
        return std::const_pointer_cast<TKImage>(sharedFromThis<TKImage>());
    }
    // Tested before the buffer is made, so that an image too large for a slot does not take one.
    if (pixelBuffer()->byteCount() > pool->slotLength()) {
        return nullptr;
    }
    auto pixels = std::make_shared<TKPixelBuffer>(_pixelWidth, _pixelHeight, pool);
    std::copy_n(pixelBuffer()->data(), pixelBuffer()->byteCount(), pixels->data());
    // Built anew rather than copied from this image, so the kept data and the maker stay behind:
    // purgePixels does nothing on the result and its pixels stay in the pool. The hints have to be
    // carried over by hand.
    auto copy = std::shared_ptr<TKImage>(new TKImage(std::move(pixels), _scale, _orientation, _alphaInfo));
    copy->_capInsets = _capInsets;
    copy->_renderingMode = _renderingMode;
    return copy;
}

// For 400 x 200 stored pixels at scale 2 this gives 200 x 100 points, or 100 x 200 when turned
// left or right. Only the recorded size is used, so absent pixels are not decoded for it.
Size TKImage::size() const {
    const double width = pixelWidth() / _scale;
    const double height = pixelHeight() / _scale;
    return swapsSides(_orientation) ? Size{height, width} : Size{width, height};
}

std::shared_ptr<const TKPixelBuffer> TKImage::uprightPixelBuffer() const {
    if (_orientation == TKImageOrientation::Up) {
        return pixelBuffer();
    }
    const bool swapped = swapsSides(_orientation);
    auto upright = std::make_shared<TKPixelBuffer>(swapped ? pixelHeight() : pixelWidth(),
                                                   swapped ? pixelWidth() : pixelHeight());
    // Each pixel shown comes from the stored pixel under its centre.
    const AffineTransform shownToStored =
        TKImageOrientationTransform(_orientation, pixelWidth(), pixelHeight()).invert();
    const TKPixelBuffer& pixels = *pixelBuffer();
    for (int y = 0; y < upright->height(); ++y) {
        for (int x = 0; x < upright->width(); ++x) {
            // For a 4 x 2 image turned left, shown pixel (0, 0) has its centre at (0.5, 0.5),
            // which maps back to (3.5, 0.5) and so to stored pixel (3, 0). Without the halves it
            // would map to x = 4, beyond the last column.
            const Point stored = shownToStored.applyToPoint({x + 0.5, y + 0.5});
            upright->setPixelAt(x, y,
                                pixels.pixelAt(static_cast<int>(std::floor(stored.x)),
                                               static_cast<int>(std::floor(stored.y))));
        }
    }
    return upright;
}

std::shared_ptr<TKImage> TKImage::resizableImageWithCapInsets(const EdgeInsets& capInsets) const {
    // The copy shares pixels, kept data and maker. If the maker has not run yet, whichever image
    // is asked first runs it and the others take its result.
    auto image = std::shared_ptr<TKImage>(new TKImage(*this));
    image->_capInsets = capInsets;
    return image;
}

std::shared_ptr<TKImage> TKImage::imageWithRenderingMode(TKImageRenderingMode mode) const {
    auto image = std::shared_ptr<TKImage>(new TKImage(*this));
    image->_renderingMode = mode;
    return image;
}

std::shared_ptr<TKImage> TKImage::thumbnailWithMaxPixelSize(int maxPixelSize) const {
    KS_PARAMETER_ASSERT(maxPixelSize > 0);
    // A purgeable image that has let go of its pixels is not shown: the
    // pixels decoded for its thumbnail go again once it is made.
    const bool purged = _encoded && !_pixels;
    std::shared_ptr<TKImage> thumbnail = fittedToMaxPixelSize(maxPixelSize);
    if (purged) {
        purgePixels();
    }
    return thumbnail;
}

std::shared_ptr<TKImage> TKImage::fittedToMaxPixelSize(int maxPixelSize) const {
    std::shared_ptr<const TKPixelBuffer> upright = uprightPixelBuffer();
    const int width = upright->width();
    const int height = upright->height();
    const int longer = std::max(width, height);
    if (longer <= maxPixelSize) {
        // Small enough already, so nothing is drawn; an image with orientation Up even shares its
        // stored pixels with the result. Scale and hints are not carried over.
        return std::shared_ptr<TKImage>(new TKImage(upright, 1, TKImageOrientation::Up, _alphaInfo));
    }
    const double factor = static_cast<double>(maxPixelSize) / longer;
    // For 1000 x 300 and a limit of 200 the factor is 0.2, giving 200 x 60. The longer side takes
    // the limit itself, so rounding cannot miss it. The shorter side is at least 1: 3000 x 4 with
    // a limit of 100 would round to a height of 0.
    auto fitted = [&](int side) {
        return side == longer ? maxPixelSize : std::max(1, static_cast<int>(std::lround(side * factor)));
    };
    const Size size{static_cast<double>(fitted(width)), static_cast<double>(fitted(height))};
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        size, 1, TKBitmapColorModel::RGB, _alphaInfo == TKImageAlphaInfo::None);
    // Wraps the turned pixels with orientation Up, because drawing this image itself would apply
    // its orientation a second time.
    const TKImage source(upright, 1, TKImageOrientation::Up, _alphaInfo);
    // Copy replaces what is in the context, alpha included, instead of blending the picture over
    // it.
    context->setBlendMode(TKBlendMode::Copy);
    context->drawImageInRect(source, {{0, 0}, size});
    return context->makeImage();
}

std::optional<TKImage::Bytes> TKImage::pngData() const {
    // PNG and JPEG both get turned pixels, so a reader needs no orientation to show them as this
    // image does.
    auto encoded = PNGCodec::encode(*uprightPixelBuffer(), _alphaInfo != TKImageAlphaInfo::None);
    if (auto* reason = std::get_if<std::string>(&encoded)) {
        imageLog().error("No PNG data for %{public}s: %{public}s", description(), *reason);
        return std::nullopt;
    }
    return std::get<Bytes>(std::move(encoded));
}

std::optional<TKImage::Bytes> TKImage::jpegData(double quality) const {
    auto encoded = JPEGCodec::encode(*uprightPixelBuffer(), quality);
    if (auto* reason = std::get_if<std::string>(&encoded)) {
        imageLog().error("No JPEG data for %{public}s: %{public}s", description(), *reason);
        return std::nullopt;
    }
    return std::get<Bytes>(std::move(encoded));
}

void TKImage::drawInRect(const Rect& rect) const {
    drawInRectBlendModeAlpha(rect, TKBlendMode::Normal, 1);
}

void TKImage::drawAtPoint(const Point& point) const {
    drawInRect({point, size()});
}

void TKImage::drawInRectBlendModeAlpha(const Rect& rect, TKBlendMode blendMode, double alpha) const {
    auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        imageLog().error("Cannot draw %{public}s: no current context", description());
        return;
    }
    // The context belongs to the whole thread's drawing: without the save and restore, this blend
    // mode and alpha would stay in force for whatever is drawn next.
    context->saveGState();
    context->setBlendMode(blendMode);
    context->setAlpha(alpha);
    if (_capInsets == EdgeInsets{}) {
        context->drawImageInRect(*this, rect);
    } else {
        context->drawImageFromRectInRectCapInsetsScale(*this, {{0, 0}, size()}, rect, _capInsets, 1);
    }
    context->restoreGState();
}

std::string TKImage::description() const {
    return fmt::format("<TKImage: {}> {} @{}x {}", static_cast<const void*>(this), size().description(),
                       _scale, orientationName(_orientation));
}

std::shared_ptr<TKImage> TKImageSharingPixelSurface(std::shared_ptr<TKPixelSurface> surface, double scale,
                                                    bool opaque) {
    if (!surface) {
        return nullptr;
    }
    const TKPixelBuffer* pixels = &surface->pixelBuffer();
    // The pointer made here refers to the surface's own buffer but owns the surface, which keeps
    // the buffer alive as long as the image holds it. If an opaque image is asked for and some
    // alpha is below 255, the factory makes a corrected copy, and the image no longer shares the
    // surface.
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::shared_ptr<const TKPixelBuffer>(std::move(surface), pixels), scale, TKImageOrientation::Up,
        opaque ? TKImageAlphaInfo::None : TKImageAlphaInfo::PremultipliedFirst);
}
