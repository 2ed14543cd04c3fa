#include "graphics/TKGraphicsContext.h"

#include "graphics/TKMemoryPool.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKGradient.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "graphics/TKQuickReduction.h"
#include "graphics/TKReducedImage.h"
#include "graphics/TKResampledImages.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

Logger& contextLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "Context");
    return logger;
}

struct PatternDestroyer {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using PatternHandle = std::unique_ptr<cairo_pattern_t, PatternDestroyer>;

// A millionth of a pixel of slack, so that a size whose product with the
// scale comes out a hair above a whole number does not gain a pixel.
constexpr double kPixelRoundingSlack = 1e-6;

// The cairo operator of a blend mode; none for plus-darker, which cairo lacks.
std::optional<cairo_operator_t> cairoOperator(TKBlendMode mode) {
    switch (mode) {
    case TKBlendMode::Normal:
        return CAIRO_OPERATOR_OVER;
    case TKBlendMode::Copy:
        return CAIRO_OPERATOR_SOURCE;
    case TKBlendMode::SourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case TKBlendMode::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case TKBlendMode::Screen:
        return CAIRO_OPERATOR_SCREEN;
    case TKBlendMode::Overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case TKBlendMode::ColorDodge:
        return CAIRO_OPERATOR_COLOR_DODGE;
    case TKBlendMode::PlusLighter:
        return CAIRO_OPERATOR_ADD;
    case TKBlendMode::PlusDarker:
        break;
    }
    return std::nullopt;
}

cairo_matrix_t cairoMatrix(const AffineTransform& t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return matrix;
}

// Every pixel of an ARGB32 block replaced by its grey level (a weighted sum,
// so it can be taken of premultiplied components as they are).
void convertToGray(std::uint8_t* data, int width, int height, std::size_t bytesPerRow) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = data + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x, pixel += TKPixelBuffer::kBytesPerPixel) {
            const double white = TKColor::whiteForRedGreenBlue(pixel[2], pixel[1], pixel[0]);
            pixel[0] = pixel[1] = pixel[2] = static_cast<std::uint8_t>(std::lround(white));
        }
    }
}

// Only its address matters.
cairo_user_data_key_t pixelsKey;

// A cairo surface over the pixels, keeping them alive as long as it lives.
// Cairo only reads a surface used as a source. Opaque pixels are given as
// such, so that drawing them over others is a copy.
cairo_surface_t* surfaceForPixels(std::shared_ptr<const TKPixelBuffer> pixels, bool opaque) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        const_cast<std::uint8_t*>(pixels->data()), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
        pixels->width(), pixels->height(),
        static_cast<int>(pixels->bytesPerRow()));
    cairo_surface_set_user_data(
        surface, &pixelsKey, new std::shared_ptr<const TKPixelBuffer>(std::move(pixels)),
        [](void* holder) { delete static_cast<std::shared_ptr<const TKPixelBuffer>*>(holder); });
    return surface;
}

// One side of a nine-part drawing: the three spans of the image's source
// (start cap, middle, end cap) and the edges of the rect drawn where they go.
// Caps that do not fit the source, or (times `capScale`) the rect, shrink in
// proportion. A middle with nothing between the caps stretches the `pixel`
// of the image at their seam.
struct CapEdges {
    std::array<std::pair<double, double>, 3> from;
    std::array<double, 4> to;
};

CapEdges capEdges(double origin, double length, double startCap, double endCap, double targetOrigin,
                  double target, double capScale, double pixel) {
    auto fit = [](double start, double end, double room) {
        const double caps = start + end;
        return caps > room && caps > 0 ? room / caps : 1.0;
    };
    startCap = std::max(startCap, 0.0);
    endCap = std::max(endCap, 0.0);
    const double inImage = fit(startCap, endCap, length);
    const double inRect =
        inImage * capScale * fit(startCap * inImage * capScale, endCap * inImage * capScale, target);
    const double startEnd = origin + startCap * inImage;
    const double endStart = origin + length - endCap * inImage;
    std::pair<double, double> middle{startEnd, endStart};
    if (endStart - startEnd < pixel) {
        const double half = std::min(pixel, length) / 2;
        const double seam = std::clamp((startEnd + endStart) / 2, origin + half, origin + length - half);
        middle = {seam - half, seam + half};
    }
    return {{{{origin, startEnd}, middle, {endStart, origin + length}}},
            {targetOrigin, targetOrigin + startCap * inRect, targetOrigin + target - endCap * inRect,
             targetOrigin + target}};
}

// The image as a pattern that maps `source` (in the image's points, as shown)
// onto `destination` in user space, its pixels given without alpha when
// `opaque`; nullptr when either is empty.
PatternHandle imagePattern(const TKImage& image, const Rect& source, const Rect& destination, bool gray,
                           bool opaque) {
    const Rect from = source.standardized();
    const Rect to = destination.standardized();
    if (from.isEmpty() || to.isEmpty()) {
        return nullptr;
    }
    std::shared_ptr<const TKPixelBuffer> pixels = image.pixelBuffer();
    if (gray) {
        auto grayPixels = std::make_shared<TKPixelBuffer>(*pixels);
        convertToGray(grayPixels->data(), grayPixels->width(), grayPixels->height(),
                      grayPixels->bytesPerRow());
        pixels = std::move(grayPixels);
    }
    const AffineTransform pixelsToUser =
        TKImageOrientationTransform(image.imageOrientation(), image.pixelWidth(), image.pixelHeight())
            .concat(AffineTransform::makeScale(1 / image.scale(), 1 / image.scale()))
            .concat(AffineTransform::makeTranslation(-from.minX(), -from.minY()))
            .concat(AffineTransform::makeScale(to.width() / from.width(), to.height() / from.height()))
            .concat(AffineTransform::makeTranslation(to.minX(), to.minY()));
    cairo_surface_t* surface = surfaceForPixels(std::move(pixels), opaque);
    PatternHandle pattern(cairo_pattern_create_for_surface(surface));
    cairo_surface_destroy(surface);
    const cairo_matrix_t userToPixels = cairoMatrix(pixelsToUser.invert());
    cairo_pattern_set_matrix(pattern.get(), &userToPixels);
    // Good filtering is bilinear for an image drawn at three quarters of its
    // size or more, and a filter over every pixel covered below that.
    cairo_pattern_set_filter(pattern.get(), TKQuickReduction::isInForce() ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    return pattern;
}

// The map from the target's pixels to the image's pixels under the current
// transform; none while the transform is singular.
std::optional<cairo_matrix_t> targetToImagePixels(cairo_t* cairo, cairo_pattern_t* pattern) {
    cairo_matrix_t userToPixels;
    cairo_pattern_get_matrix(pattern, &userToPixels);
    cairo_matrix_t targetToUser;
    cairo_get_matrix(cairo, &targetToUser);
    if (cairo_matrix_invert(&targetToUser) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    cairo_matrix_t targetToPixels;
    cairo_matrix_multiply(&targetToPixels, &targetToUser, &userToPixels);
    return targetToPixels;
}

// Whether the image's pixels land one to one on the target's: only moved by
// whole pixels, turned by quarter turns or mirrored (an icon on a turned
// window, for one). Such an image looks the same sampled as it is.
constexpr double kMatrixSlack = 1e-6;

bool nearlyZero(double value) {
    return std::abs(value) < kMatrixSlack;
}

bool isWholeNumber(double value) {
    return std::abs(value - std::round(value)) < kMatrixSlack;
}

// Whether the image is drawn at its own size: one image pixel a target
// pixel, upright, turned by quarter turns or mirrored.
bool keepsPixelSize(const cairo_matrix_t& m) {
    const auto unit = [](double value) { return std::abs(std::abs(value) - 1) < kMatrixSlack; };
    const bool straight = nearlyZero(m.xy) && nearlyZero(m.yx) && unit(m.xx) && unit(m.yy);
    const bool quarterTurned = nearlyZero(m.xx) && nearlyZero(m.yy) && unit(m.xy) && unit(m.yx);
    return straight || quarterTurned;
}

bool landsPixelForPixel(const cairo_matrix_t& m) {
    return keepsPixelSize(m) && isWholeNumber(m.x0) && isWholeNumber(m.y0);
}

// Whether the image's pixels land turned off the pixel grid (by other than
// quarter turns), at no less than three quarters of their size, so that the
// filter reads the pixels around each point sampled and no further.
bool isSlantedNearItsSize(cairo_t* cairo, cairo_pattern_t* pattern) {
    const std::optional<cairo_matrix_t> m = targetToImagePixels(cairo, pattern);
    if (!m || (nearlyZero(m->xy) && nearlyZero(m->yx)) || (nearlyZero(m->xx) && nearlyZero(m->yy))) {
        return false;
    }
    // Image pixels along a target pixel's row and down its column.
    constexpr double kMostPixelsAcross = 4.0 / 3.0;
    return std::hypot(m->xx, m->yx) <= kMostPixelsAcross && std::hypot(m->xy, m->yy) <= kMostPixelsAcross;
}

// Whether the image's outer two rows and columns are clear: a point sampled
// less than a pixel and a half inside its edge, or outside it, reads only
// those. (A pixel the turned rectangle covers in part has its centre at most
// a pixel and a half inside, at three quarters of the image's size.)
bool hasClearEdge(const TKPixelBuffer& pixels) {
    constexpr int kDepth = 2;
    const int width = pixels.width();
    const int height = pixels.height();
    if (width <= 2 * kDepth || height <= 2 * kDepth) {
        return false;
    }
    const auto clear = [&](int x, int y) {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels.data() + std::size_t(y) * pixels.bytesPerRow() + std::size_t(x) * 4, 4);
        return pixel == 0;
    };
    for (int y = 0; y < height; ++y) {
        const bool edgeRow = y < kDepth || y >= height - kDepth;
        for (int x = 0; x < width; ++x) {
            if (!edgeRow && x == kDepth) {
                x = width - kDepth;
            }
            if (!clear(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A block of the target's pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(const PixelBox& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
    long area() const { return static_cast<long>(width) * height; }
};

// The target's pixels that a rect in user space can touch: its bounds under
// the current transform, within the clip and the target.
std::optional<PixelBox> targetPixelsUnderRect(cairo_t* cairo, const Rect& rect, int targetWidth,
                                              int targetHeight) {
    double clipLeft = 0;
    double clipTop = 0;
    double clipRight = 0;
    double clipBottom = 0;
    cairo_clip_extents(cairo, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const double left = std::max(rect.minX(), clipLeft);
    const double top = std::max(rect.minY(), clipTop);
    const double right = std::min(rect.maxX(), clipRight);
    const double bottom = std::min(rect.maxY(), clipBottom);
    if (left >= right || top >= bottom) {
        return std::nullopt;
    }
    double minX = INFINITY;
    double minY = INFINITY;
    double maxX = -INFINITY;
    double maxY = -INFINITY;
    for (const auto& [cornerX, cornerY] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        double x = cornerX;
        double y = cornerY;
        cairo_user_to_device(cairo, &x, &y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(targetWidth, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(targetHeight, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) {
        return std::nullopt;
    }
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

// Images that the compositor has no fast road for are resampled once and
// kept, so that the frames after only copy them:
// - an image that lands pixel for pixel but turned (an icon on a turned
//   window) is kept turned upright, whatever whole pixels it is moved by, so
//   that it stays a copy while it moves;
// - a large image drawn turned off the pixel grid (a wallpaper filled into a
//   turned window) is kept in the target's pixels under it, for the same
//   transform, and so is a small one filtered under a quarter turn;
// - an upright image filtered up several times is kept in the target's
//   pixels under it, and so is a large one drawn below three quarters of
//   its size (a snapshot on a card of the switcher at rest);
// - a small image at its own size placed between pixels (an icon on a page
//   being scrolled), upright or turned, is kept as it lands at that fraction
//   of a pixel, and drawn from the copy wherever it lands at the same
//   fraction, moved by whole pixels: at its own size each pixel is sampled
//   the same way wherever the image is, so the copy shows the pixels the
//   image would.
// Each copy is kept while its image lives; the most recent ones only, within
// a number and a size.
class ResampledImages {
public:
    static ResampledImages& shared() {
        static ResampledImages images;
        return images;
    }

    // The image's pattern as it lands on the target; `pattern` itself when
    // sampling it directly costs as little.
    PatternHandle patternOnTarget(cairo_t* cairo, PatternHandle pattern,
                                  const std::shared_ptr<const TKPixelBuffer>& pixels, const Rect& destination,
                                  int targetWidth, int targetHeight) {
        const std::optional<cairo_matrix_t> targetToPixels = targetToImagePixels(cairo, pattern.get());
        if (!targetToPixels) {
            return pattern;
        }
        // Upright, the compositor filters or copies an image as fast as it
        // copies one kept already resampled. Turned, even one that lands
        // pixel for pixel is walked across its rows, several times slower
        // than a copy.
        const bool upright = targetToPixels->xy == 0 && targetToPixels->yx == 0;
        if (landsPixelForPixel(*targetToPixels)) {
            cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
            if (!upright && long(pixels->width()) * pixels->height() < kSmallestResampledArea) {
                std::lock_guard lock(_mutex);
                return _turnedUpright(cairo, pattern.get(), pixels, *targetToPixels);
            }
        }
        // Filtered up several times (a small blurred copy shown at full
        // size), each target pixel costs a filtered sample.
        const bool magnified = std::abs(targetToPixels->xx) <= kLeastMagnification &&
                               std::abs(targetToPixels->yy) <= kLeastMagnification;
        // At its own size between pixels (moving), each target pixel costs a filtered sample.
        const bool betweenPixels = keepsPixelSize(*targetToPixels) && !landsPixelForPixel(*targetToPixels);
        // Drawn below three quarters of its size (a snapshot on a card of the
        // switcher), each target pixel is filtered from every image pixel it
        // covers: several times the cost of a copy.
        const bool reduced = upright && !TKQuickReduction::isInForce() &&
                             (std::abs(targetToPixels->xx) >= kLeastReduction ||
                              std::abs(targetToPixels->yy) >= kLeastReduction);
        if (upright && !magnified && !betweenPixels && !reduced) {
            return pattern;
        }
        const std::optional<PixelBox> box = targetPixelsUnderRect(cairo, destination, targetWidth, targetHeight);
        if (!box) {
            return pattern;
        }
        std::lock_guard lock(_mutex);
        if (betweenPixels && box->area() < kSmallestResampledArea) {
            const auto [entry, dx, dy] = _entryBetweenPixelsFor(pattern.get(), pixels, *targetToPixels, *box);
            return patternOverEntry(cairo, entry, dx, dy);
        }
        if (upright && !magnified) {
            if (!reduced || box->area() < kSmallestResampledArea) {
                return pattern;
            }
            const Entry* entry = _entryInTargetPixelsFor(_reduced, kReducedEntriesKept, kReducedPixelsKept, cairo,
                                                         pattern.get(), pixels, *targetToPixels, *box);
            return entry ? patternOverEntry(cairo, *entry, -entry->box.x, -entry->box.y) : std::move(pattern);
        }
        if (box->area() < kSmallestResampledArea) {
            if (!nearlyZero(targetToPixels->xx) || !nearlyZero(targetToPixels->yy)) {
                return pattern;
            }
            // Filtered under a quarter turn, even a small image is sampled
            // row by row on the compositor's slowest road, and once more for
            // each span of a rounded clip (a folder's backdrop).
            const Entry* entry =
                _entryInTargetPixelsFor(_small, kSmallEntriesKept, kSmallPixelsKept, cairo, pattern.get(), pixels,
                                        *targetToPixels, *box);
            return entry ? patternOverEntry(cairo, *entry, -entry->box.x, -entry->box.y) : std::move(pattern);
        }
        if (upright) {
            const Entry* entry = _entryInTargetPixelsFor(_entries, kEntriesKept, kAnyNumberOfPixels, cairo,
                                                         pattern.get(), pixels, *targetToPixels, *box);
            return entry ? patternOverEntry(cairo, *entry, -entry->box.x, -entry->box.y) : std::move(pattern);
        }
        const Entry* entry = _entryFor(pattern.get(), pixels, *targetToPixels, *box);
        return entry ? patternOverEntry(cairo, *entry, -entry->box.x, -entry->box.y) : std::move(pattern);
    }

    void letGoOfAll() {
        std::lock_guard lock(_mutex);
        _drawnOnce.clear();
        _lastTurns.clear();
        _entries.clear();
        _small.clear();
        _upright.clear();
        _betweenPixels.clear();
        _reduced.clear();
    }

    std::size_t count() {
        std::lock_guard lock(_mutex);
        return _entries.size() + _small.size() + _upright.size() + _betweenPixels.size() + _reduced.size();
    }

private:
    struct SurfaceDestroyer {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct Entry {
        std::weak_ptr<const TKPixelBuffer> pixels;
        cairo_matrix_t targetToPixels;
        // Where the kept pixels lie in the target's; for an image turned
        // upright, only its size matters.
        PixelBox box;
        std::unique_ptr<cairo_surface_t, SurfaceDestroyer> surface;
    };

    static constexpr long kSmallestResampledArea = 256 * 256;
    // An upright image is kept filtered up only when drawn at least this
    // many times its size: a wallpaper zoomed a little during an animation
    // is drawn as it is.
    static constexpr double kLeastMagnification = 0.5;
    // Below three quarters of its size an image is filtered from all the
    // pixels each target pixel covers (nearer its size, from two by two).
    static constexpr double kLeastReduction = 4.0 / 3.0;
    // Large images drawn so at rest, each in the target's pixels: the cards
    // a switcher shows at once (on the tablet two whole and part of a third,
    // 1.6 million pixels each).
    static constexpr std::size_t kReducedEntriesKept = 4;
    static constexpr long kReducedPixelsKept = 4 * 1024 * 1024;
    static constexpr std::size_t kEntriesKept = 4;
    static constexpr long kAnyNumberOfPixels = std::numeric_limits<long>::max();
    // Small turned images filtered (each under 256 by 256 of the target's
    // pixels), kept apart so that they never push out a wallpaper's copy;
    // a page scrolled makes a copy for every place it passes.
    static constexpr std::size_t kSmallEntriesKept = 32;
    static constexpr long kSmallPixelsKept = 512 * 1024;
    // Enough for every icon and label of a turned home screen and the folders over it.
    static constexpr std::size_t kUprightEntriesKept = 128;
    static constexpr long kUprightPixelsKept = 1024 * 1024;
    // Enough for the icons, labels and their shadows of the two pages a
    // scroll shows, on the tablet too.
    static constexpr std::size_t kBetweenPixelsEntriesKept = 256;
    static constexpr long kBetweenPixelsPixelsKept = 2 * 1024 * 1024;
    // Filtered images drawn once without a copy that a copy is made for
    // when they are drawn so again: more than one screen draws.
    static constexpr std::size_t kDrawnOnceKept = 64;

    // The copy of an image at its own size landing between pixels, and the
    // whole pixels it is moved by (target pixel t shows copy pixel t + d).
    struct PlacedEntry {
        const Entry& entry;
        double dx;
        double dy;
    };

    PlacedEntry _entryBetweenPixelsFor(cairo_pattern_t* pattern, const std::shared_ptr<const TKPixelBuffer>& pixels,
                                       const cairo_matrix_t& targetToPixels, const PixelBox& box) {
        std::erase_if(_betweenPixels, [](const Entry& entry) { return entry.pixels.expired(); });
        const cairo_matrix_t& m = targetToPixels;
        for (auto it = _betweenPixels.begin(); it != _betweenPixels.end(); ++it) {
            // Image pixel p lands on target pixel t with p = L t + t0, and
            // with p = L t + e0 when the copy was made: the image moved by
            // k = L^-1 (e0 - t0), where L, a signed quarter turn or mirror,
            // has its transpose for inverse.
            const cairo_matrix_t& e = it->targetToPixels;
            const double ex = e.x0 - m.x0;
            const double ey = e.y0 - m.y0;
            // The same image (told apart without locking each entry: the
            // expired ones are gone), turned the same way, at the same fraction.
            const bool sameImage = !it->pixels.owner_before(pixels) && !pixels.owner_before(it->pixels);
            if (!sameImage || !sameTurn(e, m) || !isWholeNumber(ex) || !isWholeNumber(ey)) {
                continue;
            }
            const int kx = int(std::lround(m.xx * ex + m.yx * ey));
            const int ky = int(std::lround(m.xy * ex + m.yy * ey));
            const PixelBox moved{box.x - kx, box.y - ky, box.width, box.height};
            if (it->box.contains(moved)) {
                std::rotate(_betweenPixels.begin(), it, it + 1);
                const Entry& entry = _betweenPixels.front();
                return {entry, double(moved.x - box.x - entry.box.x), double(moved.y - box.y - entry.box.y)};
            }
        }
        cairo_matrix_t entryToTarget;
        cairo_matrix_init_translate(&entryToTarget, box.x, box.y);
        cairo_matrix_t entryToPixels;
        cairo_matrix_multiply(&entryToPixels, &entryToTarget, &targetToPixels);
        cairo_surface_t* surface = paintedCopy(pattern, box.width, box.height, entryToPixels);
        const Entry& entry = _keepEntry(_betweenPixels, kBetweenPixelsEntriesKept, kBetweenPixelsPixelsKept,
                                        Entry{pixels, targetToPixels, box, {surface, {}}});
        return {entry, -double(entry.box.x), -double(entry.box.y)};
    }

    static bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
        return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
    }

    static bool sameTurn(const cairo_matrix_t& a, const cairo_matrix_t& b) {
        return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy;
    }

    // The kept pixels as a pattern in user space, where target pixel (x, y)
    // is pixel (x + dx, y + dy) of the entry.
    static PatternHandle patternOverEntry(cairo_t* cairo, const Entry& entry, double dx, double dy) {
        PatternHandle resampled(cairo_pattern_create_for_surface(entry.surface.get()));
        cairo_matrix_t userToTarget;
        cairo_get_matrix(cairo, &userToTarget);
        cairo_matrix_t targetToEntry;
        cairo_matrix_init_translate(&targetToEntry, dx, dy);
        cairo_matrix_t userToEntry;
        cairo_matrix_multiply(&userToEntry, &userToTarget, &targetToEntry);
        cairo_pattern_set_matrix(resampled.get(), &userToEntry);
        cairo_pattern_set_filter(resampled.get(), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(resampled.get(), CAIRO_EXTEND_PAD);
        return resampled;
    }

    // A surface of `width` by `height` holding the pattern's pixels through
    // `entryToPixels`, opaque when the pattern's image is.
    static cairo_surface_t* paintedCopy(cairo_pattern_t* pattern, int width, int height,
                                        const cairo_matrix_t& entryToPixels) {
        // An opaque image stays opaque, so that drawing its copy is a copy.
        cairo_surface_t* source = nullptr;
        const bool opaque = cairo_pattern_get_surface(pattern, &source) == CAIRO_STATUS_SUCCESS &&
                            cairo_surface_get_content(source) == CAIRO_CONTENT_COLOR;
        cairo_surface_t* surface =
            cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* painting = cairo_create(surface);
        cairo_matrix_t saved;
        cairo_pattern_get_matrix(pattern, &saved);
        cairo_pattern_set_matrix(pattern, &entryToPixels);
        cairo_set_operator(painting, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(painting, pattern);
        cairo_paint(painting);
        cairo_destroy(painting);
        cairo_pattern_set_matrix(pattern, &saved);
        cairo_surface_flush(surface);
        return surface;
    }

    // A pixel-for-pixel image under a quarter turn: the image turned upright
    // once, then placed by whole pixels. Target pixel t shows image pixel
    // L t + t0; the copy's pixel e shows image pixel L e + c, with c the
    // whole-pixel offset that puts the turned image at the copy's origin.
    PatternHandle _turnedUpright(cairo_t* cairo, cairo_pattern_t* pattern,
                                 const std::shared_ptr<const TKPixelBuffer>& pixels,
                                 const cairo_matrix_t& targetToPixels) {
        std::erase_if(_upright, [](const Entry& entry) { return entry.pixels.expired(); });
        auto found = std::ranges::find_if(_upright, [&](const Entry& entry) {
            return entry.pixels.lock() == pixels && sameTurn(entry.targetToPixels, targetToPixels);
        });
        const int width = pixels->height();
        const int height = pixels->width();
        // The image's corners under L, for the offset that brings the smallest to 0.
        const double cx = -std::min(0.0, targetToPixels.xx * width) - std::min(0.0, targetToPixels.xy * height);
        const double cy = -std::min(0.0, targetToPixels.yx * width) - std::min(0.0, targetToPixels.yy * height);
        if (found == _upright.end()) {
            cairo_matrix_t entryToPixels = targetToPixels;
            entryToPixels.x0 = cx;
            entryToPixels.y0 = cy;
            _keepEntry(_upright, kUprightEntriesKept, kUprightPixelsKept,
                       Entry{pixels, targetToPixels, PixelBox{0, 0, width, height},
                             {paintedCopy(pattern, width, height, entryToPixels), {}}});
            found = _upright.begin();
        } else {
            std::rotate(_upright.begin(), found, found + 1);
            found = _upright.begin();
        }
        // e = t + L^-1 (t0 - c); L is a signed quarter turn, so L^-1 is its transpose.
        const double ox = targetToPixels.x0 - cx;
        const double oy = targetToPixels.y0 - cy;
        return patternOverEntry(cairo, *found, targetToPixels.xx * ox + targetToPixels.yx * oy,
                                targetToPixels.xy * ox + targetToPixels.yy * oy);
    }

    // A large turned image's copy for the transform; none (draw the image
    // itself) while the image turns from one drawing to the next (the
    // screen's content as the device rotates): a copy made for every step
    // would serve once, and would push out the copies of images that keep
    // their place (the wallpaper under it).
    const Entry* _entryFor(cairo_pattern_t* pattern, const std::shared_ptr<const TKPixelBuffer>& pixels,
                           const cairo_matrix_t& targetToPixels, const PixelBox& box) {
        if (const Entry* kept = _keptEntry(_entries, pixels, targetToPixels, box)) {
            return kept;
        }
        if (_turnsFromLastDrawing(pixels, targetToPixels)) {
            std::erase_if(_entries, [&](const Entry& entry) {
                return !entry.pixels.owner_before(pixels) && !pixels.owner_before(entry.pixels);
            });
            return nullptr;
        }
        cairo_matrix_t entryToTarget;
        cairo_matrix_init_translate(&entryToTarget, box.x, box.y);
        cairo_matrix_t entryToPixels;
        cairo_matrix_multiply(&entryToPixels, &entryToTarget, &targetToPixels);
        cairo_surface_t* surface = paintedCopy(pattern, box.width, box.height, entryToPixels);
        return &_keepEntry(_entries, kEntriesKept, kAnyNumberOfPixels,
                           Entry{pixels, targetToPixels, box, {surface, {}}});
    }

    // Whether the large turned image was last drawn under another turn or
    // scale (only moved, it is drawn from a new copy, as before); remembers
    // this drawing's.
    bool _turnsFromLastDrawing(const std::shared_ptr<const TKPixelBuffer>& pixels,
                               const cairo_matrix_t& targetToPixels) {
        std::erase_if(_lastTurns, [](const Drawn& drawn) { return drawn.pixels.expired(); });
        const auto last = std::ranges::find_if(_lastTurns, [&](const Drawn& drawn) {
            return !drawn.pixels.owner_before(pixels) && !pixels.owner_before(drawn.pixels);
        });
        if (last == _lastTurns.end()) {
            _lastTurns.insert(_lastTurns.begin(), Drawn{pixels, targetToPixels, {}});
            if (_lastTurns.size() > kDrawnOnceKept) {
                _lastTurns.pop_back();
            }
            return false;
        }
        const bool turns = !sameTurn(last->targetToPixels, targetToPixels);
        last->targetToPixels = targetToPixels;
        std::rotate(_lastTurns.begin(), last, last + 1);
        return turns;
    }

    // The copy kept in `entries` of the image for the transform, covering the box.
    static const Entry* _keptEntry(std::vector<Entry>& entries, const std::shared_ptr<const TKPixelBuffer>& pixels,
                                   const cairo_matrix_t& targetToPixels, const PixelBox& box) {
        std::erase_if(entries, [](const Entry& entry) { return entry.pixels.expired(); });
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->pixels.lock() == pixels && sameMatrix(it->targetToPixels, targetToPixels) &&
                it->box.contains(box)) {
                std::rotate(entries.begin(), it, it + 1);
                return &entries.front();
            }
        }
        return nullptr;
    }

    // Keeps the entry first in `entries`, which then hold at most `most`
    // entries and `mostPixels` pixels in all, the most recent ones.
    static const Entry& _keepEntry(std::vector<Entry>& entries, std::size_t most, long mostPixels, Entry entry) {
        entries.insert(entries.begin(), std::move(entry));
        long kept = 0;
        const auto beyond = std::ranges::find_if(entries, [&](const Entry& each) {
            kept += each.box.area();
            return kept > mostPixels;
        });
        entries.erase(beyond, entries.end());
        if (entries.size() > most) {
            entries.pop_back();
        }
        return entries.front();
    }

    // A filtered image (magnified upright, or small under a quarter turn)
    // kept in `entries`, at most `most` of them, in the target's pixels under it.
    // The copy is painted in the target's own pixel coordinates, on a
    // surface reaching from the target's origin to the box's far corner (the
    // pixels before the box are only cleared, once, and let go with it), so
    // that the compositor samples each pixel exactly as it would drawing the image
    // straight onto the target: frames drawn from the copy show the same
    // pixels. A copy is made only for an image drawn so a second time in a
    // row: one that moves in every frame (a blur under a sliding sheet) would
    // pay for a copy each time and never draw from it. None (draw the image
    // itself) for the first time, unless the image is coming to rest.
    const Entry* _entryInTargetPixelsFor(std::vector<Entry>& entries, std::size_t most, long mostPixels,
                                         cairo_t* cairo, cairo_pattern_t* pattern,
                                         const std::shared_ptr<const TKPixelBuffer>& pixels,
                                         const cairo_matrix_t& targetToPixels, const PixelBox& box) {
        if (const Entry* kept = _keptEntry(entries, pixels, targetToPixels, box)) {
            return kept;
        }
        std::erase_if(_drawnOnce, [](const Drawn& drawn) { return drawn.pixels.expired(); });
        const auto before = std::ranges::find_if(_drawnOnce, [&](const Drawn& drawn) {
            return !drawn.pixels.owner_before(pixels) && !pixels.owner_before(drawn.pixels) &&
                   sameMatrix(drawn.targetToPixels, targetToPixels) && drawn.box.contains(box);
        });
        if (before == _drawnOnce.end() && !TKImageComingToRest::isInForce()) {
            _drawnOnce.insert(_drawnOnce.begin(), Drawn{pixels, targetToPixels, box});
            if (_drawnOnce.size() > kDrawnOnceKept) {
                _drawnOnce.pop_back();
            }
            return nullptr;
        }
        if (before != _drawnOnce.end()) {
            _drawnOnce.erase(before);
        }
        if (cairo_surface_t* reduced =
                TKCreateReducedImageSurface(pattern, targetToPixels, box.x, box.y, box.width, box.height)) {
            return &_keepEntry(entries, most, mostPixels, Entry{pixels, targetToPixels, box, {reduced, {}}});
        }
        cairo_surface_t* source = nullptr;
        const bool opaque = cairo_pattern_get_surface(pattern, &source) == CAIRO_STATUS_SUCCESS &&
                            cairo_surface_get_content(source) == CAIRO_CONTENT_COLOR;
        const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        cairo_surface_t* reach = cairo_image_surface_create(format, box.x + box.width, box.y + box.height);
        cairo_t* painting = cairo_create(reach);
        cairo_matrix_t userToTarget;
        cairo_get_matrix(cairo, &userToTarget);
        cairo_rectangle(painting, box.x, box.y, box.width, box.height);
        cairo_clip(painting);
        cairo_set_matrix(painting, &userToTarget);
        cairo_set_operator(painting, CAIRO_OPERATOR_SOURCE);
        cairo_set_source(painting, pattern);
        cairo_paint(painting);
        cairo_destroy(painting);
        cairo_surface_flush(reach);
        cairo_surface_t* surface = cairo_image_surface_create(format, box.width, box.height);
        const int reachStride = cairo_image_surface_get_stride(reach);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* from = cairo_image_surface_get_data(reach) + std::ptrdiff_t(box.y) * reachStride + box.x * 4;
        unsigned char* to = cairo_image_surface_get_data(surface);
        for (int row = 0; row < box.height; ++row) {
            std::memcpy(to + std::ptrdiff_t(row) * stride, from + std::ptrdiff_t(row) * reachStride,
                        std::size_t(box.width) * 4);
        }
        cairo_surface_mark_dirty(surface);
        cairo_surface_destroy(reach);
        return &_keepEntry(entries, most, mostPixels, Entry{pixels, targetToPixels, box, {surface, {}}});
    }

    // The filtered images drawn lately without a copy, and how.
    struct Drawn {
        std::weak_ptr<const TKPixelBuffer> pixels;
        cairo_matrix_t targetToPixels{};
        PixelBox box;
    };

    std::mutex _mutex;
    std::vector<Drawn> _drawnOnce;
    // The turn and scale each large turned image was drawn under last.
    std::vector<Drawn> _lastTurns;
    std::vector<Entry> _entries;
    std::vector<Entry> _small;
    std::vector<Entry> _upright;
    std::vector<Entry> _betweenPixels;
    std::vector<Entry> _reduced;
};

PatternHandle solidPattern(const TKColor& color) {
    return PatternHandle(cairo_pattern_create_rgba(color.red(), color.green(), color.blue(), color.alpha()));
}

// The source with its alpha multiplied by `alpha`: a colour directly, any
// other pattern painted at that alpha into a group.
PatternHandle fadedSource(cairo_t* cairo, cairo_pattern_t* source, double alpha) {
    double red = 0;
    double green = 0;
    double blue = 0;
    double sourceAlpha = 1;
    if (cairo_pattern_get_rgba(source, &red, &green, &blue, &sourceAlpha) == CAIRO_STATUS_SUCCESS) {
        return PatternHandle(cairo_pattern_create_rgba(red, green, blue, sourceAlpha * alpha));
    }
    if (alpha == 1) {
        return PatternHandle(cairo_pattern_reference(source));
    }
    cairo_push_group(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_set_source(cairo, source);
    cairo_paint_with_alpha(cairo, alpha);
    return PatternHandle(cairo_pop_group(cairo));
}

// The whole device pixels that `rect` (user space) touches.
Rect devicePixelsAround(cairo_t* cairo, const Rect& rect) {
    double left = INFINITY;
    double top = INFINITY;
    double right = -INFINITY;
    double bottom = -INFINITY;
    for (Point corner : {Point{rect.minX(), rect.minY()}, Point{rect.maxX(), rect.minY()},
                         Point{rect.minX(), rect.maxY()}, Point{rect.maxX(), rect.maxY()}}) {
        cairo_user_to_device(cairo, &corner.x, &corner.y);
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
        right = std::max(right, corner.x);
        bottom = std::max(bottom, corner.y);
    }
    return Rect::make(std::floor(left), std::floor(top), std::ceil(right) - std::floor(left),
                      std::ceil(bottom) - std::floor(top));
}

// Narrows the clip to the rectangles of device pixels, keeping the path.
void clipToDeviceRects(cairo_t* cairo, const std::vector<Rect>& rects) {
    cairo_path_t* path = cairo_copy_path(cairo);
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cairo, &userToDevice);
    cairo_identity_matrix(cairo);
    cairo_new_path(cairo);
    for (const Rect& rect : rects) {
        cairo_rectangle(cairo, rect.minX(), rect.minY(), rect.width(), rect.height());
    }
    const cairo_fill_rule_t rule = cairo_get_fill_rule(cairo);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cairo);
    cairo_set_fill_rule(cairo, rule);
    cairo_set_matrix(cairo, &userToDevice);
    cairo_append_path(cairo, path);
    cairo_path_destroy(path);
}

// The source through the shape (a cairo drawing call: fill, stroke, paint)
// and the device-space mask, if any, under the operator and clip in force.
void drawThroughShape(cairo_t* cairo, cairo_pattern_t* source, cairo_surface_t* mask,
                      const std::function<void(cairo_t*)>& shape) {
    if (!mask) {
        cairo_set_source(cairo, source);
        shape(cairo);
        return;
    }
    // What the shape covers, times the mask (in device pixels, as the group
    // is under an identity matrix).
    cairo_push_group_with_content(cairo, CAIRO_CONTENT_ALPHA);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cairo, 0, 0, 0, 1);
    shape(cairo);
    cairo_identity_matrix(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(cairo, mask, 0, 0);
    cairo_paint(cairo);
    PatternHandle coverage(cairo_pop_group(cairo));
    cairo_set_source(cairo, source);
    cairo_mask(cairo, coverage.get());
}

void addQuadCurve(cairo_t* cairo, const Point& control, const Point& end) {
    double x = control.x;
    double y = control.y;
    if (cairo_has_current_point(cairo)) {
        cairo_get_current_point(cairo, &x, &y);
    } else {
        cairo_move_to(cairo, x, y);
    }
    // The cubic with the same curve: control points two thirds of the way
    // from each end to the quad's control point.
    cairo_curve_to(cairo, x + 2.0 / 3 * (control.x - x), y + 2.0 / 3 * (control.y - y),
                   end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y), end.x,
                   end.y);
}

// Increasing angles turn clockwise when y grows downwards.
void addArc(cairo_t* cairo, const Point& center, double radius, double startAngle, double endAngle,
            bool clockwise) {
    KS_PARAMETER_ASSERT(radius >= 0);
    if (clockwise) {
        cairo_arc(cairo, center.x, center.y, radius, startAngle, endAngle);
    } else {
        cairo_arc_negative(cairo, center.x, center.y, radius, startAngle, endAngle);
    }
}

cairo_fill_rule_t cairoFillRule(TKPathFillRule rule) {
    return rule == TKPathFillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

// Plus-darker of one premultiplied source pixel onto one destination pixel
// (blue, green, red, alpha bytes): the darkness (alpha minus colour) of the
// two adds up, under the alpha of source over destination.
void plusDarker(const std::uint8_t* source, std::uint8_t* destination) {
    const int sourceAlpha = source[3];
    const int destinationAlpha = destination[3];
    const int alpha = sourceAlpha + destinationAlpha - (sourceAlpha * destinationAlpha + 127) / 255;
    for (int component = 0; component < 3; ++component) {
        const int darkness = (sourceAlpha - source[component]) + (destinationAlpha - destination[component]);
        destination[component] = static_cast<std::uint8_t>(std::clamp(alpha - darkness, 0, alpha));
    }
    destination[3] = static_cast<std::uint8_t>(alpha);
}

} // namespace

void TKResampledImages::letGoOfAll() {
    ResampledImages::shared().letGoOfAll();
}

std::size_t TKResampledImages::count() {
    return ResampledImages::shared().count();
}

TKGraphicsContext::TKGraphicsContext(std::shared_ptr<TKPixelBuffer> pixels, Size size, double scale,
                                     TKBitmapColorModel model, bool opaque)
    : _pixels(std::move(pixels)), _size(size), _scale(scale), _colorModel(model), _opaque(opaque) {
    KS_CONDITION_ASSERT(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, _pixels->width()) ==
                        static_cast<int>(_pixels->bytesPerRow()));
    _surface =
        cairo_image_surface_create_for_data(_pixels->data(), CAIRO_FORMAT_ARGB32, _pixels->width(),
                                            _pixels->height(), static_cast<int>(_pixels->bytesPerRow()));
    _cairo = cairo_create(_surface);
    cairo_scale(_cairo, scale, scale);
    _states.emplace_back();
}

TKGraphicsContext::~TKGraphicsContext() {
    cairo_destroy(_cairo);
    cairo_surface_destroy(_surface);
}

std::optional<std::pair<int, int>> TKGraphicsContext::_pixelSizeForSizeScale(const Size& size, double scale,
                                                                              bool log) {
    const double width = std::ceil(size.width * scale - kPixelRoundingSlack);
    const double height = std::ceil(size.height * scale - kPixelRoundingSlack);
    if (!std::isfinite(scale) || scale <= 0 || !(width >= 1 && height >= 1) ||
        !TKPixelBuffer::isValidPixelSize(static_cast<std::int64_t>(std::min(width, 1e9)),
                                         static_cast<std::int64_t>(std::min(height, 1e9)))) {
        if (log) {
            contextLog().error("Refusing a bitmap context of %s points at scale %f", size.description(), scale);
        }
        return std::nullopt;
    }
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

std::size_t TKGraphicsContext::bytesNeededForSizeScale(const Size& size, double scale) {
    const auto pixelSize = _pixelSizeForSizeScale(size, scale, false);
    return pixelSize ? TKPixelBuffer::byteCountForPixelSize(pixelSize->first, pixelSize->second) : 0;
}

std::shared_ptr<TKGraphicsContext>
TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(const Size& size, double scale,
                                                              TKBitmapColorModel model, bool opaque) {
    return bitmapContextWithSizeScaleColorModelOpaqueMemoryPool(size, scale, model, opaque, nullptr);
}

std::shared_ptr<TKGraphicsContext>
TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaqueMemoryPool(const Size& size, double scale,
                                                                        TKBitmapColorModel model, bool opaque,
                                                                        const std::shared_ptr<TKMemoryPool>& pool) {
    const auto pixelSize = _pixelSizeForSizeScale(size, scale, true);
    if (!pixelSize) {
        return nullptr;
    }
    const auto [width, height] = *pixelSize;
    if (pool && TKPixelBuffer::byteCountForPixelSize(width, height) > pool->slotLength()) {
        contextLog().error("Refusing a bitmap context of %s points at scale %f in the pool %s: its %zu bytes "
                           "do not fit a slot of %zu",
                           size.description(), scale, pool->label(),
                           TKPixelBuffer::byteCountForPixelSize(width, height), pool->slotLength());
        return nullptr;
    }
    auto pixels = pool ? std::make_shared<TKPixelBuffer>(width, height, pool)
                       : std::make_shared<TKPixelBuffer>(width, height);
    if (opaque) {
        pixels->fill({0, 0, 0, 255});
    }
    return std::shared_ptr<TKGraphicsContext>(
        new TKGraphicsContext(std::move(pixels), size, scale, model, opaque));
}

std::shared_ptr<TKImage> TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
    const Size& size, double scale, TKBitmapColorModel model, bool opaque,
    const std::shared_ptr<TKMemoryPool>& pool, const std::function<void(TKGraphicsContext& context)>& drawing) {
    const auto context = bitmapContextWithSizeScaleColorModelOpaqueMemoryPool(size, scale, model, opaque, pool);
    if (!context) {
        return nullptr;
    }
    if (drawing) {
        drawing(*context);
    }
    return context->makeImageSharingPixels();
}

std::shared_ptr<TKGraphicsContext>
TKGraphicsContext::contextWithPixelSurfaceScale(std::shared_ptr<TKPixelSurface> surface, double scale) {
    KS_PARAMETER_ASSERT(surface != nullptr);
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
    const Size size{surface->width() / scale, surface->height() / scale};
    std::shared_ptr<TKPixelBuffer> pixels(surface, &surface->pixelBuffer());
    return std::shared_ptr<TKGraphicsContext>(
        new TKGraphicsContext(std::move(pixels), size, scale, TKBitmapColorModel::RGB, false));
}

const TKPixelBuffer& TKGraphicsContext::pixelBuffer() const {
    cairo_surface_flush(_surface);
    if (cairo_status(_cairo) != CAIRO_STATUS_SUCCESS) {
        contextLog().fault("Drawing failed: %s", cairo_status_to_string(cairo_status(_cairo)));
    }
    return *_pixels;
}

std::shared_ptr<TKImage> TKGraphicsContext::makeImage() const {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(pixelBuffer()), _scale, TKImageOrientation::Up,
        _opaque ? TKImageAlphaInfo::None : TKImageAlphaInfo::PremultipliedFirst);
}

std::shared_ptr<TKImage> TKGraphicsContext::makeImageSharingPixels() const {
    pixelBuffer();
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        _pixels, _scale, TKImageOrientation::Up,
        _opaque ? TKImageAlphaInfo::None : TKImageAlphaInfo::PremultipliedFirst);
}

void TKGraphicsContext::saveGState() {
    cairo_save(_cairo);
    _states.push_back(state());
}

void TKGraphicsContext::restoreGState() {
    if (_states.size() == 1) {
        contextLog().error("restoreGState without a matching saveGState");
        return;
    }
    _states.pop_back();
    cairo_restore(_cairo);
}

void TKGraphicsContext::applyTransform(const AffineTransform& transform) {
    if (!canDraw()) {
        return;
    }
    const AffineTransform combined = transform.concat(ctm());
    if (!combined.isInvertible()) {
        state().singularTransform = true;
        state().singularCTM = combined;
        return;
    }
    const cairo_matrix_t matrix = cairoMatrix(transform);
    cairo_transform(_cairo, &matrix);
}

void TKGraphicsContext::translateCTM(double tx, double ty) {
    applyTransform(AffineTransform::makeTranslation(tx, ty));
}

void TKGraphicsContext::scaleCTM(double sx, double sy) {
    applyTransform(AffineTransform::makeScale(sx, sy));
}

void TKGraphicsContext::rotateCTM(double angle) {
    applyTransform(AffineTransform::makeRotation(angle));
}

void TKGraphicsContext::concatCTM(const AffineTransform& transform) {
    applyTransform(transform);
}

AffineTransform TKGraphicsContext::ctm() const {
    if (!canDraw()) {
        return _states.back().singularCTM;
    }
    cairo_matrix_t m;
    cairo_get_matrix(_cairo, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void TKGraphicsContext::beginPath() {
    cairo_new_path(_cairo);
}

void TKGraphicsContext::moveToPoint(const Point& point) {
    cairo_move_to(_cairo, point.x, point.y);
}

void TKGraphicsContext::addLineToPoint(const Point& point) {
    cairo_line_to(_cairo, point.x, point.y);
}

void TKGraphicsContext::addArc(const Point& center, double radius, double startAngle, double endAngle,
                               bool clockwise) {
    ::addArc(_cairo, center, radius, startAngle, endAngle, clockwise);
}

void TKGraphicsContext::addArcToPoint(const Point& tangentPoint, const Point& endPoint, double radius) {
    KS_PARAMETER_ASSERT(radius >= 0);
    if (!cairo_has_current_point(_cairo)) {
        addLineToPoint(tangentPoint);
        return;
    }
    Point start;
    cairo_get_current_point(_cairo, &start.x, &start.y);
    // Unit vectors from the corner back to the start and on to the end.
    const double inX = start.x - tangentPoint.x;
    const double inY = start.y - tangentPoint.y;
    const double outX = endPoint.x - tangentPoint.x;
    const double outY = endPoint.y - tangentPoint.y;
    const double inLength = std::hypot(inX, inY);
    const double outLength = std::hypot(outX, outY);
    const double cross = inX * outY - inY * outX;
    if (radius == 0 || inLength == 0 || outLength == 0 || std::abs(cross) < 1e-12 * inLength * outLength) {
        addLineToPoint(tangentPoint);
        return;
    }
    const double cosine = std::clamp((inX * outX + inY * outY) / (inLength * outLength), -1.0, 1.0);
    const double halfAngle = std::acos(cosine) / 2;
    // The arc touches both lines this far from the corner; its centre lies
    // on the bisector.
    const double tangentDistance = radius / std::tan(halfAngle);
    const double centerDistance = radius / std::sin(halfAngle);
    const Point first{tangentPoint.x + inX / inLength * tangentDistance,
                      tangentPoint.y + inY / inLength * tangentDistance};
    const Point second{tangentPoint.x + outX / outLength * tangentDistance,
                       tangentPoint.y + outY / outLength * tangentDistance};
    const double bisectorX = inX / inLength + outX / outLength;
    const double bisectorY = inY / inLength + outY / outLength;
    const double bisectorLength = std::hypot(bisectorX, bisectorY);
    const Point center{tangentPoint.x + bisectorX / bisectorLength * centerDistance,
                       tangentPoint.y + bisectorY / bisectorLength * centerDistance};
    // Travelling start -> corner -> end turns clockwise (on screen) when the
    // back-pointing and forward vectors have a negative cross product.
    addLineToPoint(first);
    ::addArc(_cairo, center, radius, std::atan2(first.y - center.y, first.x - center.x),
             std::atan2(second.y - center.y, second.x - center.x), cross < 0);
}

void TKGraphicsContext::addQuadCurveToPoint(const Point& controlPoint, const Point& end) {
    addQuadCurve(_cairo, controlPoint, end);
}

void TKGraphicsContext::addCurveToPoint(const Point& controlPoint1, const Point& controlPoint2,
                                        const Point& end) {
    cairo_curve_to(_cairo, controlPoint1.x, controlPoint1.y, controlPoint2.x, controlPoint2.y, end.x, end.y);
}

void TKGraphicsContext::addRect(const Rect& rect) {
    cairo_rectangle(_cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void TKGraphicsContext::addEllipseInRect(const Rect& rect) {
    addPath(*TKBezierPath::bezierPathWithOvalInRect(rect));
}

void TKGraphicsContext::addPath(const TKBezierPath& path) {
    for (const TKBezierPath::Element& element : path.elements()) {
        switch (element.type) {
        case TKBezierPath::ElementType::MoveToPoint:
            moveToPoint(element.points[0]);
            break;
        case TKBezierPath::ElementType::AddLineToPoint:
            addLineToPoint(element.points[0]);
            break;
        case TKBezierPath::ElementType::AddQuadCurveToPoint:
            addQuadCurveToPoint(element.points[1], element.points[0]);
            break;
        case TKBezierPath::ElementType::AddCurveToPoint:
            addCurveToPoint(element.points[1], element.points[2], element.points[0]);
            break;
        case TKBezierPath::ElementType::AddArc:
            addArc(element.points[0], element.radius, element.startAngle, element.endAngle,
                   element.clockwise);
            break;
        case TKBezierPath::ElementType::CloseSubpath:
            closePath();
            break;
        }
    }
}

void TKGraphicsContext::closePath() {
    cairo_close_path(_cairo);
}

bool TKGraphicsContext::isPathEmpty() const {
    return !cairo_has_current_point(_cairo);
}

void TKGraphicsContext::setFillColor(const TKColor& color) {
    state().fillColor = color;
}

void TKGraphicsContext::setStrokeColor(const TKColor& color) {
    state().strokeColor = color;
}

void TKGraphicsContext::setLineWidth(double width) {
    cairo_set_line_width(_cairo, std::max(width, 0.0));
}

void TKGraphicsContext::setLineCap(TKLineCap cap) {
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(_cairo, caps[static_cast<int>(cap)]);
}

void TKGraphicsContext::setLineJoin(TKLineJoin join) {
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_join(_cairo, joins[static_cast<int>(join)]);
}

void TKGraphicsContext::setMiterLimit(double limit) {
    cairo_set_miter_limit(_cairo, limit);
}

void TKGraphicsContext::setLineDash(double phase, const std::vector<double>& lengths) {
    KS_PARAMETER_ASSERT(
        std::none_of(lengths.begin(), lengths.end(), [](double length) { return !(length >= 0); }));
    // Cairo refuses (and stops drawing for good) a dash of zeros only.
    const bool solid = std::all_of(lengths.begin(), lengths.end(), [](double length) { return length == 0; });
    cairo_set_dash(_cairo, solid ? nullptr : lengths.data(), solid ? 0 : static_cast<int>(lengths.size()),
                   phase);
}

void TKGraphicsContext::setAlpha(double alpha) {
    state().alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
}

void TKGraphicsContext::setBlendMode(TKBlendMode mode) {
    state().blendMode = mode;
}

TKColor TKGraphicsContext::deviceColor(const TKColor& color) const {
    return _colorModel == TKBitmapColorModel::Gray ? TKColor(color.white(), color.alpha()) : color;
}

namespace {

// The user-space rectangle the current path's fill or stroke inks (empty for none).
Rect inkedExtents(cairo_t* cairo, void (*extents)(cairo_t*, double*, double*, double*, double*)) {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    extents(cairo, &left, &top, &right, &bottom);
    return Rect::make(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

} // namespace

void TKGraphicsContext::fillPath(TKPathFillRule rule) {
    cairo_set_fill_rule(_cairo, cairoFillRule(rule));
    const Rect inked = inkedExtents(_cairo, cairo_fill_extents);
    composite(
        solidPattern(deviceColor(state().fillColor)).get(),
        [rule](cairo_t* cairo) {
            cairo_set_fill_rule(cairo, cairoFillRule(rule));
            cairo_fill(cairo);
        },
        std::nullopt, std::nullopt, inked);
}

void TKGraphicsContext::strokePath() {
    const Rect inked = inkedExtents(_cairo, cairo_stroke_extents);
    composite(
        solidPattern(deviceColor(state().strokeColor)).get(), [](cairo_t* cairo) { cairo_stroke(cairo); },
        std::nullopt, std::nullopt, inked);
}

void TKGraphicsContext::fillRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    fillPath();
}

void TKGraphicsContext::strokeRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    strokePath();
}

void TKGraphicsContext::clip(TKPathFillRule rule) {
    cairo_set_fill_rule(_cairo, cairoFillRule(rule));
    cairo_clip(_cairo);
}

void TKGraphicsContext::clipToRect(const Rect& rect) {
    beginPath();
    addRect(rect);
    clip();
}

void TKGraphicsContext::clipToMask(const Rect& rect, const TKImage& mask) {
    if (!canDraw()) {
        return;
    }
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, _pixels->width(), _pixels->height());
    cairo_t* cairo = cairo_create(alpha);
    cairo_matrix_t matrix;
    cairo_get_matrix(_cairo, &matrix);
    cairo_set_matrix(cairo, &matrix);
    const Size maskSize = mask.size();
    if (PatternHandle pattern = imagePattern(mask, {{0, 0}, maskSize}, rect, false, mask.alphaInfo() == TKImageAlphaInfo::None)) {
        cairo_set_source(cairo, pattern.get());
        cairo_rectangle(cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_fill(cairo);
    }
    if (state().mask) {
        cairo_identity_matrix(cairo);
        cairo_set_operator(cairo, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(cairo, state().mask.get(), 0, 0);
        cairo_paint(cairo);
    }
    cairo_destroy(cairo);
    state().mask = std::shared_ptr<cairo_surface_t>(alpha, cairo_surface_destroy);
}

void TKGraphicsContext::drawGradient(const TKGradient& gradient, bool extendsPastEnds,
                                     cairo_pattern_t* pattern) {
    PatternHandle handle(pattern);
    auto addStop = [pattern](double location, const TKColor& color) {
        cairo_pattern_add_color_stop_rgba(pattern, location, color.red(), color.green(), color.blue(),
                                          color.alpha());
    };
    for (std::size_t index = 0; index < gradient.colors().size(); ++index) {
        addStop(gradient.locations()[index], deviceColor(*gradient.colors()[index]));
    }
    if (gradient.colors().size() == 1) {
        // Cairo draws nothing of a ramp with one stop; one colour fills it.
        addStop(1 - gradient.locations()[0], deviceColor(*gradient.colors()[0]));
    }
    cairo_pattern_set_extend(pattern, extendsPastEnds ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    composite(pattern, [](cairo_t* cairo) { cairo_paint(cairo); });
}

void TKGraphicsContext::drawLinearGradient(const TKGradient& gradient, const Point& start, const Point& end,
                                           bool extendsPastEnds) {
    drawGradient(gradient, extendsPastEnds, cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
}

void TKGraphicsContext::drawRadialGradient(const TKGradient& gradient, const Point& startCenter,
                                           double startRadius, const Point& endCenter, double endRadius,
                                           bool extendsPastEnds) {
    KS_PARAMETER_ASSERT(startRadius >= 0 && endRadius >= 0);
    drawGradient(gradient, extendsPastEnds,
                 cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x,
                                             endCenter.y, endRadius));
}

void TKGraphicsContext::drawImageInRect(const TKImage& image, const Rect& rect) {
    drawImageFromRectInRect(image, {{0, 0}, image.size()}, rect);
}

void TKGraphicsContext::drawImageFromRectInRect(const TKImage& image, const Rect& sourceRect,
                                                const Rect& destinationRect) {
    // An image without alpha is given to the compositor as such, except
    // faded: then its pixels (every alpha byte 255) are given with their
    // alpha, the same bytes sampled, since the compositor's fast roads for a
    // faded image need them; without them it samples each pixel on its
    // general road, several times slower (an application's picture fading as
    // it zooms).
    const bool opaque =
        image.alphaInfo() == TKImageAlphaInfo::None && (state().alpha == 1 || !image.hasOnlyOpaquePixels());
    PatternHandle pattern =
        imagePattern(image, sourceRect, destinationRect, _colorModel == TKBitmapColorModel::Gray, opaque);
    if (!pattern) {
        return;
    }
    const cairo_pattern_t* own = pattern.get();
    if (_colorModel != TKBitmapColorModel::Gray) {
        pattern = ResampledImages::shared().patternOnTarget(_cairo, std::move(pattern), image.pixelBuffer(),
                                                            destinationRect, _pixels->width(), _pixels->height());
    }
    // Turned off the pixel grid (the icons of a page as the device rotates),
    // the rectangle's slanted edges are filled a piece of a row at a time,
    // each piece a call of the compositor: most of the cost of a small image.
    // An image whose edge is clear is painted instead over the whole pixels
    // its turned rectangle touches, clear past its edges, in one call. The
    // pixels are the same: where the rectangle covers only part of a pixel,
    // or none, the filter reads only the clear edge; elsewhere both are the
    // image's. Only for the image itself (no copy kept for it), drawn whole,
    // blended normally, at no less than three quarters of its size (where the
    // filter reaches one pixel around).
    const bool overTouchedPixels = pattern.get() == own && state().blendMode == TKBlendMode::Normal &&
                                   sourceRect.standardized() == Rect{{0, 0}, image.size()} &&
                                   isSlantedNearItsSize(_cairo, pattern.get()) &&
                                   hasClearEdge(*image.pixelBuffer());
    if (overTouchedPixels) {
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_NONE);
    }
    composite(
        pattern.get(),
        [&destinationRect, overTouchedPixels](cairo_t* cairo) {
            cairo_new_path(cairo);
            if (overTouchedPixels) {
                const Rect around = devicePixelsAround(cairo, destinationRect);
                cairo_save(cairo);
                cairo_identity_matrix(cairo);
                cairo_rectangle(cairo, around.origin.x, around.origin.y, around.size.width, around.size.height);
                cairo_restore(cairo);
            } else {
                cairo_rectangle(cairo, destinationRect.origin.x, destinationRect.origin.y,
                                destinationRect.size.width, destinationRect.size.height);
            }
            cairo_fill(cairo);
        },
        destinationRect, destinationRect);
}

void TKGraphicsContext::drawImageFromRectInRectCapInsetsScale(const TKImage& image, const Rect& sourceRect,
                                                              const Rect& destinationRect,
                                                              const EdgeInsets& caps, double capScale) {
    const Rect from = sourceRect.standardized();
    const Rect to = destinationRect.standardized();
    const double pixel = 1 / image.scale();
    const CapEdges columns =
        capEdges(from.minX(), from.width(), caps.left, caps.right, to.minX(), to.width(), capScale, pixel);
    const CapEdges rows =
        capEdges(from.minY(), from.height(), caps.top, caps.bottom, to.minY(), to.height(), capScale, pixel);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const auto [left, right] = columns.from[column];
            const auto [top, bottom] = rows.from[row];
            const Rect place =
                Rect::make(columns.to[column], rows.to[row], columns.to[column + 1] - columns.to[column],
                           rows.to[row + 1] - rows.to[row]);
            drawImageFromRectInRect(image, Rect::make(left, top, right - left, bottom - top), place);
        }
    }
}

bool TKGraphicsContext::clipHoldsDevicePixels(const Rect& pixels) const {
    if (pixels.isNull() || pixels.isEmpty()) {
        return false;
    }
    cairo_save(_cairo);
    cairo_identity_matrix(_cairo);
    const bool held = cairo_in_clip(_cairo, pixels.minX(), pixels.minY()) &&
                      cairo_in_clip(_cairo, pixels.maxX(), pixels.minY()) &&
                      cairo_in_clip(_cairo, pixels.minX(), pixels.maxY()) &&
                      cairo_in_clip(_cairo, pixels.maxX(), pixels.maxY());
    cairo_restore(_cairo);
    return held;
}

void TKGraphicsContext::drawWithCairo(const std::function<void(cairo_t*)>& draw) {
    const GraphicsState& current = state();
    if (!canDraw()) {
        return;
    }
    if (current.blendMode == TKBlendMode::Normal && current.alpha == 1 && !current.mask &&
        _colorModel == TKBitmapColorModel::RGB) {
        cairo_save(_cairo);
        if (!_drawingLimit.empty()) {
            clipToDeviceRects(_cairo, _drawingLimit);
        }
        _noteChangeable(std::nullopt);
        draw(_cairo);
        cairo_restore(_cairo);
        return;
    }
    cairo_push_group(_cairo);
    draw(_cairo);
    PatternHandle content(cairo_pop_group(_cairo));
    if (_colorModel == TKBitmapColorModel::Gray) {
        cairo_surface_t* group = nullptr;
        cairo_pattern_get_surface(content.get(), &group);
        cairo_surface_t* image = cairo_surface_map_to_image(group, nullptr);
        convertToGray(cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
                      cairo_image_surface_get_height(image),
                      static_cast<std::size_t>(cairo_image_surface_get_stride(image)));
        cairo_surface_mark_dirty(image);
        cairo_surface_unmap_image(group, image);
    }
    composite(content.get(), [](cairo_t* cairo) { cairo_paint(cairo); });
}

void TKGraphicsContext::composite(cairo_pattern_t* source, const std::function<void(cairo_t*)>& shape,
                                  const std::optional<Rect>& within, const std::optional<Rect>& rect,
                                  const std::optional<Rect>& reach) {
    const std::optional<std::vector<Rect>> drawable = _drawablePixels(within);
    if (!canDraw() || (drawable && drawable->empty())) {
        cairo_new_path(_cairo);
        return;
    }
    cairo_save(_cairo);
    if (drawable) {
        clipToDeviceRects(_cairo, *drawable);
    }
    _noteChangeable(within ? within : reach);
    // An image faded into a rectangle (an application's picture as it zooms
    // and fades) is painted at its alpha through the rectangle as a clip: a
    // faded copy would be a group the size of the clip, cleared and drawn
    // first, for every image drawn.
    const std::optional<cairo_operator_t> op = cairoOperator(state().blendMode);
    if (rect && state().alpha < 1 && !state().mask && op) {
        cairo_set_operator(_cairo, *op);
        cairo_new_path(_cairo);
        cairo_rectangle(_cairo, rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
        cairo_clip(_cairo);
        cairo_set_source(_cairo, source);
        cairo_paint_with_alpha(_cairo, state().alpha);
        cairo_restore(_cairo);
        return;
    }
    PatternHandle faded = fadedSource(_cairo, source, state().alpha);
    if (const std::optional<cairo_operator_t> op = cairoOperator(state().blendMode)) {
        cairo_set_operator(_cairo, *op);
        drawThroughShape(_cairo, faded.get(), state().mask.get(), shape);
    } else {
        compositePlusDarker(faded.get(), shape);
    }
    cairo_restore(_cairo);
}

void TKGraphicsContext::_noteChangeable(const std::optional<Rect>& reach) {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(_cairo, &left, &top, &right, &bottom);
    Rect area = Rect::make(left, top, right - left, bottom - top);
    if (reach) {
        area = area.intersection(reach->standardized());
    }
    if (area.isNull() || area.isEmpty()) {
        return;
    }
    const Rect changeable = devicePixelsAround(_cairo, area).intersection(
        Rect::make(0, 0, _pixels->width(), _pixels->height()));
    if (!changeable.isNull() && !changeable.isEmpty()) {
        _changedPixels = _changedPixels.isNull() ? changeable : _changedPixels.unionWith(changeable);
    }
}

std::optional<std::vector<Rect>> TKGraphicsContext::_drawablePixels(const std::optional<Rect>& within) const {
    if (!within) {
        return _drawingLimit.empty() ? std::nullopt : std::optional(_drawingLimit);
    }
    // Every operator used is bounded by the shape, so clipping to whole
    // device pixels around a rectangle that holds it changes no pixel; of
    // the limit, only the rectangles that meet those pixels are kept.
    const Rect around = devicePixelsAround(_cairo, *within);
    if (_drawingLimit.empty()) {
        return std::vector<Rect>{around};
    }
    std::vector<Rect> drawable;
    for (const Rect& rect : _drawingLimit) {
        if (rect.intersects(around)) {
            drawable.push_back(rect.intersection(around));
        }
    }
    return drawable;
}

void TKGraphicsContext::compositePlusDarker(cairo_pattern_t* source,
                                            const std::function<void(cairo_t*)>& shape) {
    // The source as it would land (through the shape, the clip and the mask)
    // in a group the size of the clip's extent; then combined pixel by pixel.
    cairo_push_group(_cairo);
    drawThroughShape(_cairo, source, state().mask.get(), shape);
    PatternHandle landed(cairo_pop_group(_cairo));

    cairo_surface_t* group = nullptr;
    cairo_pattern_get_surface(landed.get(), &group);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(group, &offsetX, &offsetY);
    cairo_surface_t* image = cairo_surface_map_to_image(group, nullptr);
    cairo_surface_flush(_surface);
    const std::uint8_t* sourceData = cairo_image_surface_get_data(image);
    const int sourceStride = cairo_image_surface_get_stride(image);
    // A group pixel (x, y) lies over the target's pixel (x - offset).
    const int left = static_cast<int>(std::lround(-offsetX));
    const int top = static_cast<int>(std::lround(-offsetY));
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    for (int y = std::max(0, -top); y < height && y + top < _pixels->height(); ++y) {
        const std::uint8_t* from =
            sourceData + static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceStride);
        std::uint8_t* to = _pixels->data() + static_cast<std::size_t>(y + top) * _pixels->bytesPerRow();
        for (int x = std::max(0, -left); x < width && x + left < _pixels->width(); ++x) {
            const std::uint8_t* pixel = from + static_cast<std::size_t>(x) * TKPixelBuffer::kBytesPerPixel;
            if (pixel[3] != 0) {
                plusDarker(pixel, to + static_cast<std::size_t>(x + left) * TKPixelBuffer::kBytesPerPixel);
            }
        }
    }
    cairo_surface_unmap_image(group, image);
    cairo_surface_mark_dirty(_surface);
}
