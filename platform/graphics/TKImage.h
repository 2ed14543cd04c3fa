#pragma once

#include "foundation/Object.h"
#include "foundation/StoredFileKind.h"
#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "graphics/TKBlendMode.h"
#include "graphics/TKPixelBuffer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKMemoryPool;
class TKPixelSurface;

// How the stored pixels are turned to be shown. Left shows them turned 90°
// counter-clockwise, Right 90° clockwise; a mirrored orientation first flips
// them left to right, then turns them the same way (so DownMirrored is a
// top-to-bottom flip).
enum class TKImageOrientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// Whether the pixels carry alpha. Pixels are always stored premultiplied with
// alpha in the high byte of the native word (TKPixelBuffer); an image without
// alpha has every alpha byte at 255.
enum class TKImageAlphaInfo { None = 0, PremultipliedFirst = 1 };

// Whether views draw the image as it is or as a shape in their tint colour.
// Drawing an image into a context always draws it as it is.
enum class TKImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };

// Maps the stored pixels of a `width` x `height` image to the pixels it shows
// (both with the origin at the top left corner of the pixel grid).
AffineTransform TKImageOrientationTransform(TKImageOrientation orientation, int width, int height);

// An immutable picture: pixels, the scale at which they are shown (pixels per
// point), an orientation, and the drawing hints of resizable caps and a
// rendering mode. Images that differ only in hints share their pixels.
//
// Decoding reads PNG and JPEG. Data that is neither, damaged or truncated
// gives nullptr and logs why ("Image" category).
class TKImage final : public Object {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Scale 1, orientation up.
    static std::shared_ptr<TKImage> imageWithContentsOfFile(const std::string& path, StoredFileKind kind);
    static std::shared_ptr<TKImage> imageWithData(const Bytes& data);
    // Requires a positive, finite scale.
    static std::shared_ptr<TKImage> imageWithDataScale(const Bytes& data, double scale);
    // Decoded now, like imageWithDataScale, and the data kept: while the image
    // is not shown its pixels can be let go (purgePixels), and they are
    // decoded again from the data when next asked for. For large pictures
    // shown one at a time (the wallpapers).
    static std::shared_ptr<TKImage> purgeableImageWithDataScale(const Bytes& data, double scale);
    // Pixels as they are; without alpha their alpha bytes are set to 255 (the
    // colour stays: partly transparent pixels show as if over black).
    // Requires pixels and a positive, finite scale.
    static std::shared_ptr<TKImage>
    imageWithPixelBufferScaleOrientationAlphaInfo(std::shared_ptr<const TKPixelBuffer> pixels, double scale,
                                                  TKImageOrientation orientation, TKImageAlphaInfo alphaInfo);
    // An image of `width` x `height` pixels that `maker` draws when they are
    // first asked for (drawn or read), for a picture that may not be shown for
    // a while or at all. `maker` runs once, on the thread that first asks
    // (the main thread); pixels of another size show clear. Orientation up.
    // Requires a valid pixel size, a maker and a positive, finite scale.
    static std::shared_ptr<TKImage> imageWithPixelSizeScaleAlphaInfoMaker(int width, int height, double scale,
                                                                         TKImageAlphaInfo alphaInfo,
                                                                         std::function<TKPixelBuffer()> maker);
    // A copy of the surface's pixels as they are now; an opaque image ignores
    // their alpha as above.
    static std::shared_ptr<TKImage> imageWithPixelSurfaceScaleOpaque(const TKPixelSurface& surface,
                                                                     double scale, bool opaque);
    // A thumbnail of encoded data: its longer side is at most `maxPixelSize`
    // pixels, the aspect ratio kept, never enlarged. A JPEG is decoded at a
    // reduced scale first (JPEGCodec::decode). Scale 1, orientation up.
    // Requires a positive size.
    static std::shared_ptr<TKImage> thumbnailWithDataMaxPixelSize(const Bytes& data, int maxPixelSize);

    // In points: the pixels shown (turned by the orientation) over the scale.
    Size size() const;
    double scale() const { return _scale; }
    TKImageOrientation imageOrientation() const { return _orientation; }
    TKImageAlphaInfo alphaInfo() const { return _alphaInfo; }
    // Whether every pixel's alpha is 255 (as in every image without alpha):
    // found from the pixels the first time it is asked.
    bool hasOnlyOpaquePixels() const;
    // The stored pixels (not turned); a purgeable image decodes them again
    // when they were let go, an image with a maker makes them the first time.
    const std::shared_ptr<const TKPixelBuffer>& pixelBuffer() const {
        if (!_pixels) {
            _makePixels();
        }
        return _pixels;
    }
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    // A purgeable image lets go of its decoded pixels (those still held
    // elsewhere live on there); nothing for any other image. On the thread
    // that draws the image (the main thread).
    void purgePixels() const;
    // The pixels as shown: turned by the orientation.
    std::shared_ptr<const TKPixelBuffer> uprightPixelBuffer() const;

    // Insets in points that stay unstretched when the image is drawn larger
    // or smaller than it is; only the middle stretches.
    EdgeInsets capInsets() const { return _capInsets; }
    std::shared_ptr<TKImage> resizableImageWithCapInsets(const EdgeInsets& capInsets) const;
    TKImageRenderingMode renderingMode() const { return _renderingMode; }
    std::shared_ptr<TKImage> imageWithRenderingMode(TKImageRenderingMode mode) const;

    // This image with its pixels in a slot of `pool`: itself when they are
    // there already, else a copy (same scale, orientation and hints);
    // nullptr when the pixels do not fit a slot.
    std::shared_ptr<TKImage> imageWithPixelsInMemoryPool(const std::shared_ptr<TKMemoryPool>& pool) const;

    // A thumbnail of this image as it is shown, under the rules of
    // thumbnailWithDataMaxPixelSize.
    std::shared_ptr<TKImage> thumbnailWithMaxPixelSize(int maxPixelSize) const;

    // The image as shown, encoded; PNG keeps alpha unless the image has none.
    // Absent (with a logged reason) when encoding fails.
    std::optional<Bytes> pngData() const;
    // `quality` in 0...1, 1 the best.
    std::optional<Bytes> jpegData(double quality) const;

    // Draw into the current context (TKGraphicsGetCurrentContext) at the
    // given rect, honouring the orientation and the cap insets; without a
    // current context they log and do nothing.
    void drawInRect(const Rect& rect) const;
    void drawInRectBlendModeAlpha(const Rect& rect, TKBlendMode blendMode, double alpha) const;
    void drawAtPoint(const Point& point) const;

    // "<TKImage: 0x...> {w, h} @2x up".
    std::string description() const override;

private:
    TKImage(std::shared_ptr<const TKPixelBuffer> pixels, double scale, TKImageOrientation orientation,
            TKImageAlphaInfo alphaInfo);
    static std::shared_ptr<TKImage> decode(const Bytes& data, double scale, int maxPixelSize);
    std::shared_ptr<TKImage> fittedToMaxPixelSize(int maxPixelSize) const;
    void _makePixels() const;

    // What an image made on first use makes its pixels with, and what it made.
    struct Maker {
        std::function<TKPixelBuffer()> make;
        std::shared_ptr<const TKPixelBuffer> made;
    };

    mutable std::shared_ptr<const TKPixelBuffer> _pixels;
    int _pixelWidth;
    int _pixelHeight;
    // The data of a purgeable image.
    std::shared_ptr<const Bytes> _encoded;
    // Shared by the copies of an image made on first use.
    std::shared_ptr<Maker> _maker;
    double _scale;
    TKImageOrientation _orientation;
    TKImageAlphaInfo _alphaInfo;
    EdgeInsets _capInsets;
    TKImageRenderingMode _renderingMode = TKImageRenderingMode::Automatic;
    // Whether every pixel is opaque, once found; copies of the image (with
    // the same pixels) keep what was found.
    struct OpaqueKnown {
        OpaqueKnown() = default;
        OpaqueKnown(const OpaqueKnown& other) : value(other.value.load(std::memory_order_relaxed)) {}
        OpaqueKnown& operator=(const OpaqueKnown&) = delete;
        // -1 until found, then 0 or 1.
        mutable std::atomic<int> value{-1};
    };
    OpaqueKnown _opaqueKnown;
};
