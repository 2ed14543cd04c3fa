#include "toolkit/TKRenderer.h"

#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKBezierPath.h"
#include "graphics/PNGCodec.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "graphics/TKQuickReduction.h"
#include "graphics/TKResampledImages.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKDistanceFieldLayer.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerFilter.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKRendererTestApi.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTransitionAnimation.h"
#include "toolkit/TKVibrantLayer.h"
#include "toolkit/TKVibrantSettings.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

Logger& rendererLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Renderer");
    return logger;
}

// Whether a layer is drawn where it sits in its superlayer or with its
// bounds' origin at the origin of the context (a picture of the layer alone).
enum class Placement { InSuperlayer, InBounds };

// The user space of each layer drawn so far in the picture being made (its
// bounds to device pixels), for layers pinned to another by a match-move.
std::unordered_map<const TKLayer*, AffineTransform>& drawnSpaces() {
    static std::unordered_map<const TKLayer*, AffineTransform> spaces;
    return spaces;
}

// What is to be done before each layer is next painted (performBeforeLayerIsPainted).
std::unordered_map<const TKLayer*, std::function<void()>>& actionsBeforePainting() {
    static std::unordered_map<const TKLayer*, std::function<void()>> actions;
    return actions;
}

// How many actions before painting have run: one may change the layers (add
// a sublayer, say) after the picture's layers were surveyed.
std::uint64_t& actionsRunBeforePainting() {
    static std::uint64_t runs = 0;
    return runs;
}

void runActionBeforePainting(const TKLayer& layer) {
    auto& actions = actionsBeforePainting();
    if (actions.empty()) {
        return;
    }
    const auto found = actions.find(&layer);
    if (found == actions.end()) {
        return;
    }
    // Taken out first: the action may ask for another.
    const std::function<void()> action = std::move(found->second);
    actions.erase(found);
    ++actionsRunBeforePainting();
    action();
}

// A layer of the tree with what it shows now.
struct ShownLayer {
    std::shared_ptr<TKLayer> model;
    std::shared_ptr<const TKLayer> shown;
};

// Lets the layer's delegate provide the contents it owes, then takes what
// the layer shows at the clock's media time.
ShownLayer prepare(const std::shared_ptr<TKLayer>& layer) {
    if (auto view = std::dynamic_pointer_cast<TKView>(layer->delegate().lock())) {
        view->_displayIfNeeded();
    } else {
        layer->displayIfNeeded();
    }
    // A layer with no animation shows its model values as they are: it is
    // read in place, not copied for the frame.
    if (!layer->_hasAnimations()) {
        return {layer, layer};
    }
    return {layer, layer->presentationLayer()};
}

AffineTransform pointsToPixels(double scale) {
    return AffineTransform::makeScale(scale, scale);
}

// Makes the context's user space its device space in points.
void useDevicePoints(TKGraphicsContext& context) {
    context.concatCTM(pointsToPixels(context.scale()).concat(context.ctm().invert()));
}

// The offscreen pictures of groups, kept from one picture to the next and
// handed out again: a group drawn in every frame of a motion is drawn into the
// same pixels, cleared, rather than new ones the system must find and zero.
// A surface is free again once nothing holds it but this list; of the free
// ones, those that neither the picture just made nor the one before used are
// let go when it ends.
class OffscreenSurfaces {
public:
    static OffscreenSurfaces& shared() {
        static OffscreenSurfaces surfaces;
        return surfaces;
    }

    // A transparent surface of that size; nullptr (logged) for one that cannot be made.
    std::shared_ptr<TKPixelSurface> transparentSurface(int width, int height) {
        for (Kept& kept : _kept) {
            if (kept.surface.use_count() == 1 && kept.surface->width() == width && kept.surface->height() == height) {
                kept.lastPicture = _pictures;
                _clear(kept.surface->pixelBuffer(), kept.painted);
                kept.painted = Rect::make(0, 0, width, height);
                return kept.surface;
            }
        }
        std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(width, height);
        if (surface && _kept.size() < kMostKept) {
            _kept.push_back({surface, _pictures, Rect::make(0, 0, width, height)});
        }
        return surface;
    }

    // Tells that no pixel of the surface outside `painted` (whole pixels;
    // null for none) is drawn into any more, so that only those are cleared
    // when it is handed out again: a group of a few icons in a picture of the
    // whole screen clears its few pixels, not the screen's.
    void paintedOnlyWithin(const TKPixelSurface& surface, const Rect& painted) {
        const auto kept = std::ranges::find_if(_kept, [&](const Kept& each) { return each.surface.get() == &surface; });
        if (kept != _kept.end()) {
            kept->painted = painted;
        }
    }

    // Those free now let go.
    void letGoOfFreeOnes() {
        std::erase_if(_kept, [](const Kept& kept) { return kept.surface.use_count() == 1; });
    }
    std::size_t count() const { return _kept.size(); }

    // One picture began (`depth` 1 for one made while no other is) or ended.
    void pictureBegan() { ++_depth; }
    void pictureEnded() {
        if (--_depth > 0) {
            return;
        }
        std::erase_if(_kept, [&](const Kept& kept) { return kept.surface.use_count() == 1 && kept.lastPicture + 1 < _pictures; });
        ++_pictures;
    }

private:
    struct Kept {
        std::shared_ptr<TKPixelSurface> surface;
        std::uint64_t lastPicture;
        // Where its pixels may not be clear (whole pixels; null for nowhere).
        Rect painted;
    };

    static void _clear(TKPixelBuffer& pixels, const Rect& painted) {
        if (painted.isNull() || painted.isEmpty()) {
            return;
        }
        if (painted.minX() <= 0 && painted.maxX() >= pixels.width()) {
            const auto top = std::size_t(std::max(0.0, painted.minY()));
            const auto bottom = std::size_t(std::min(double(pixels.height()), painted.maxY()));
            std::memset(pixels.data() + top * pixels.bytesPerRow(), 0, (bottom - top) * pixels.bytesPerRow());
            return;
        }
        const int left = std::max(0, int(painted.minX()));
        const int right = std::min(pixels.width(), int(painted.maxX()));
        for (int y = std::max(0, int(painted.minY())); y < std::min(pixels.height(), int(painted.maxY())); ++y) {
            std::memset(pixels.data() + std::size_t(y) * pixels.bytesPerRow() + std::size_t(left) * TKPixelBuffer::kBytesPerPixel,
                        0, std::size_t(right - left) * TKPixelBuffer::kBytesPerPixel);
        }
    }

    // Enough for the groups drawn at once, one inside another, and side by
    // side in one picture (a folder's icons fading, a card's shadow and mask).
    static constexpr std::size_t kMostKept = 8;
    std::vector<Kept> _kept;
    std::uint64_t _pictures = 0;
    int _depth = 0;
};

// A picture being made, for the offscreen surfaces it may reuse.
class PictureScope {
public:
    PictureScope() { OffscreenSurfaces::shared().pictureBegan(); }
    ~PictureScope() { OffscreenSurfaces::shared().pictureEnded(); }
    PictureScope(const PictureScope&) = delete;
    PictureScope& operator=(const PictureScope&) = delete;
};

// A transparent picture with the pixels and the user space of a context, for
// a layer drawn as one group.
struct Offscreen {
    std::shared_ptr<TKPixelSurface> surface;
    std::shared_ptr<TKGraphicsContext> context;

    TKPixelBuffer& pixels() const {
        context->pixelBuffer();
        return surface->pixelBuffer();
    }
    // The pixels as they are, not copied: the image is drawn before the
    // surface is drawn into again. Each image is a holder of its own, so that
    // nothing kept for an image of the surface's last use (a copy resampled
    // for a transform) is taken for this one.
    std::shared_ptr<TKImage> image() const {
        context->pixelBuffer();
        std::shared_ptr<const TKPixelBuffer> pixels(&surface->pixelBuffer(), [surface = surface](const TKPixelBuffer*) {});
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::move(pixels), context->scale(),
                                                                       TKImageOrientation::Up,
                                                                       TKImageAlphaInfo::PremultipliedFirst);
    }
};

std::optional<Offscreen> offscreenLike(const TKGraphicsContext& context) {
    const TKPixelBuffer& pixels = context.pixelBuffer();
    std::shared_ptr<TKPixelSurface> surface = OffscreenSurfaces::shared().transparentSurface(pixels.width(), pixels.height());
    if (!surface) {
        return std::nullopt;
    }
    auto offscreen = TKGraphicsContext::contextWithPixelSurfaceScale(surface, context.scale());
    offscreen->concatCTM(context.ctm().concat(pointsToPixels(context.scale()).invert()));
    return Offscreen{surface, offscreen};
}

TKBlendMode blendModeOfCompositingFilter(const std::string& filter) {
    static const std::map<std::string, TKBlendMode> modes{
        {"", TKBlendMode::Normal},
        {TKCompositingFilterSourceOver, TKBlendMode::Normal},
        {TKCompositingFilterMultiply, TKBlendMode::Multiply},
        {TKCompositingFilterScreen, TKBlendMode::Screen},
        {TKCompositingFilterOverlay, TKBlendMode::Overlay},
        {TKCompositingFilterColorDodge, TKBlendMode::ColorDodge},
        {TKCompositingFilterPlusLighter, TKBlendMode::PlusLighter},
        {TKCompositingFilterPlusDarker, TKBlendMode::PlusDarker},
    };
    if (auto mode = modes.find(filter); mode != modes.end()) {
        return mode->second;
    }
    rendererLog().debug("No blend mode draws the compositing filter \"%s\"; drawing it normally", filter);
    return TKBlendMode::Normal;
}

void addBoundsPath(TKGraphicsContext& context, const Rect& rect, double cornerRadius) {
    if (cornerRadius > 0) {
        context.addPath(*TKBezierPath::bezierPathWithRoundedRectCornerRadius(rect, cornerRadius));
    } else {
        context.addRect(rect);
    }
}

// Where the contents gravity puts contents of `natural` size in the bounds.
Rect contentsDestination(const TKLayer& shown, const Size& natural) {
    const Rect bounds = shown.bounds();
    const std::string& gravity = shown.contentsGravity();
    if (gravity == TKLayerContentsGravityResizeAspect || gravity == TKLayerContentsGravityResizeAspectFill) {
        const double across = bounds.width() / natural.width;
        const double down = bounds.height() / natural.height;
        const double factor =
            gravity == TKLayerContentsGravityResizeAspect ? std::min(across, down) : std::max(across, down);
        const Size size{natural.width * factor, natural.height * factor};
        return {{bounds.midX() - size.width / 2, bounds.midY() - size.height / 2}, size};
    }
    // Unit places of the natural size within the bounds, across and down.
    static const std::map<std::string, Point> places{
        {TKLayerContentsGravityCenter, {0.5, 0.5}},  {TKLayerContentsGravityTop, {0.5, 0}},
        {TKLayerContentsGravityBottom, {0.5, 1}},    {TKLayerContentsGravityLeft, {0, 0.5}},
        {TKLayerContentsGravityRight, {1, 0.5}},     {TKLayerContentsGravityTopLeft, {0, 0}},
        {TKLayerContentsGravityTopRight, {1, 0}},    {TKLayerContentsGravityBottomLeft, {0, 1}},
        {TKLayerContentsGravityBottomRight, {1, 1}},
    };
    const auto place = places.find(gravity);
    if (place == places.end()) {
        return bounds;
    }
    return {{bounds.minX() + place->second.x * (bounds.width() - natural.width),
             bounds.minY() + place->second.y * (bounds.height() - natural.height)},
            natural};
}

// The shape a distance field describes, made at the device pixels its
// destination covers.
void drawDistanceField(const TKDistanceFieldLayer& field, const TKImage& image, const Rect& source,
                       const Rect& destination, TKGraphicsContext& context) {
    const AffineTransform ctm = context.ctm();
    const double pixelsPerPoint = std::sqrt(std::abs(ctm.a * ctm.d - ctm.b * ctm.c));
    const double width = std::ceil(destination.width() * pixelsPerPoint);
    const double height = std::ceil(destination.height() * pixelsPerPoint);
    if (!(pixelsPerPoint > 0) ||
        !TKPixelBuffer::isValidPixelSize(std::int64_t(width), std::int64_t(height))) {
        return;
    }
    const auto shape =
        field._shapeImageOfFieldSourcePixelSize(image, source, int(width), int(height), pixelsPerPoint);
    context.drawImageInRect(*shape, destination);
}

// The part of a contents image shown (in its points), where it goes in the
// bounds, and how many of the bounds' points each of its points covers at
// its natural size.
struct ContentsPlacement {
    std::shared_ptr<TKImage> image;
    Rect source;
    Rect destination;
    double pointsPerSourcePoint;
};

std::optional<ContentsPlacement> contentsPlacementOf(const TKLayer& shown, const std::shared_ptr<Object>& contents) {
    auto image = std::dynamic_pointer_cast<TKImage>(contents);
    if (!image) {
        return std::nullopt;
    }
    const Rect unit = shown.contentsRect();
    const Size imageSize = image->size();
    const Rect source{{unit.minX() * imageSize.width, unit.minY() * imageSize.height},
                      {unit.width() * imageSize.width, unit.height() * imageSize.height}};
    if (source.isEmpty()) {
        return std::nullopt;
    }
    // Contents are contentsScale pixels per point, whatever the image's own scale.
    const double points = image->scale() / shown.contentsScale();
    const Rect destination = contentsDestination(shown, {source.width() * points, source.height() * points});
    return ContentsPlacement{std::move(image), source, destination, points};
}

// Large images shown much smaller than their pixels (a full-screen snapshot
// on a switcher card): the compositor filters many of the image's pixels into
// each pixel it draws, in every frame. An image drawn so elsewhere than the
// last time (a card sliding or zooming across the switcher) is drawn once at
// the size shown and kept, and that copy is drawn in its place, filtered from
// two by two of its pixels, for as long as the image is shown at most that
// size and no smaller than the compositor filters that way (three quarters of
// it). Drawn where it was drawn last, as at rest, the image is drawn itself,
// and kept as it lands from that drawing on (TKImageComingToRest); of the
// images coming to rest in one picture, one is, the others show their copy
// one frame more. A copy is kept while its image lives, the most recent ones
// only, within a number and a size.
class ScaledCopies {
public:
    static ScaledCopies& shared() {
        static ScaledCopies copies;
        return copies;
    }

    // How to draw the `source` part of `image` at `destination` under
    // `ctm`: from a copy at the size shown, quickly filtered (TKQuickReduction),
    // or, with neither, as it is.
    struct Drawing {
        std::shared_ptr<TKImage> copy;
        bool quick = false;
        // Drawn itself where it came to rest (TKImageComingToRest).
        bool comingToRest = false;
    };
    Drawing drawingFor(const std::shared_ptr<TKImage>& image, const Rect& source, const Rect& destination,
                       const AffineTransform& ctm) {
        if (ctm.b != 0 || ctm.c != 0) {
            return {};
        }
        const double sourceWidth = source.width() * image->scale();
        const double sourceHeight = source.height() * image->scale();
        const double width = std::abs(destination.width() * ctm.a);
        const double height = std::abs(destination.height() * ctm.d);
        if (sourceWidth * sourceHeight < kLeastSourcePixels || !(width >= 1 && height >= 1)) {
            return {};
        }
        // Nearer its size the image is drawn itself, but where it is drawn
        // is still followed: a card shrinking past three quarters of its
        // size is already moving at the first frame it is drawn smaller.
        const bool reduced = width * kLeastReduction <= sourceWidth && height * kLeastReduction <= sourceHeight;
        const Drawn drawn{image, source};
        std::erase_if(_copies, [](const Copy& copy) { return copy.drawn.image.expired(); });
        std::erase_if(_seen, [](const Seen& seen) { return seen.drawn.image.expired(); });
        const double now = Clock::current().mediaTime();
        const auto seen = std::ranges::find_if(_seen, [&](const Seen& each) { return each.drawn == drawn; });
        if (seen == _seen.end()) {
            const First first{drawn, image->pixelWidth(), image->pixelHeight(), ctm, destination, now};
            const bool replacesMoving = _replacesAMovingPicture(first);
            _seen.insert(_seen.begin(), Seen{drawn, ctm, destination, now});
            if (_seen.size() > kSeenKept) {
                _seen.pop_back();
            }
            return {nullptr, reduced && replacesMoving};
        }
        // Only an image moving from one frame to the next is drawn from a
        // copy. Where it was drawn last (at rest), or shown again after a
        // while (put back once a motion ends), it is drawn itself: what stays
        // on screen shows the image's own pixels.
        const bool recent = now - seen->time <= kMovingWithin;
        const bool moving = recent && (seen->ctm != ctm || seen->destination != destination);
        const auto serves = [&](const Copy& copy) {
            return copy.drawn == drawn && copy.width >= width && copy.width <= width * kLeastReduction &&
                   copy.height >= height && copy.height <= height * kLeastReduction;
        };
        if (!moving) {
            // Come to rest where it moved to in the frame before, it is drawn
            // itself and kept so from this drawing on. One image a picture
            // comes to rest: cards settling together would each be filtered
            // whole in the same frame; the others show their copy one frame
            // more, at the size they are shown.
            const bool settling = reduced && recent && seen->moved;
            if (settling && _restedAt == now) {
                if (const auto kept = std::ranges::find_if(_copies, serves); kept != _copies.end()) {
                    seen->time = now;
                    return {kept->image};
                }
            }
            if (settling) {
                _restedAt = now;
            }
            *seen = Seen{drawn, ctm, destination, now, false};
            return {nullptr, false, settling};
        }
        *seen = Seen{drawn, ctm, destination, now, true};
        if (!reduced) {
            return {};
        }
        if (const auto kept = std::ranges::find_if(_copies, serves); kept != _copies.end()) {
            std::rotate(_copies.begin(), kept, kept + 1);
            return {_copies.front().image};
        }
        const int copyWidth = int(std::ceil(width));
        const int copyHeight = int(std::ceil(height));
        std::shared_ptr<TKImage> copy = scaledCopy(*image, source, copyWidth, copyHeight);
        if (copy) {
            _keep({drawn, copyWidth, copyHeight, copy});
        }
        return {copy};
    }

    void clear() {
        _copies.clear();
        _seen.clear();
        _firsts.clear();
        _restedAt.reset();
    }
    std::size_t count() {
        std::erase_if(_copies, [](const Copy& copy) { return copy.drawn.image.expired(); });
        return _copies.size();
    }

private:
    // An image's part, drawn.
    struct Drawn {
        std::weak_ptr<const TKImage> image;
        Rect source;

        bool operator==(const Drawn& other) const {
            return !image.owner_before(other.image) && !other.image.owner_before(image) && source == other.source;
        }
    };
    // Where an image's part was drawn last.
    struct Seen {
        Drawn drawn;
        AffineTransform ctm;
        Rect destination;
        // The clock's media time it was drawn at.
        double time = 0;
        // Whether it had moved since the drawing before.
        bool moved = false;
    };
    struct Copy {
        Drawn drawn;
        int width = 0;
        int height = 0;
        std::shared_ptr<TKImage> image;
    };
    // An image's part drawn for the first time, and where.
    struct First {
        Drawn drawn;
        int pixelWidth = 0;
        int pixelHeight = 0;
        AffineTransform ctm;
        Rect destination;
        double time = 0;
    };

    // Smaller images cost little to filter whatever their size drawn.
    static constexpr double kLeastSourcePixels = 256 * 256;
    // Drawn smaller than three quarters of its pixels (across or down), an
    // image is filtered from several of its pixels for each drawn; nearer
    // its size, from two by two.
    static constexpr double kLeastReduction = 4.0 / 3.0;
    // The cards a switcher shows at once, and the sizes they pass through.
    static constexpr std::size_t kMostKept = 8;
    static constexpr long kMostPixelsKept = 4 * 1024 * 1024;
    static constexpr std::size_t kSeenKept = 16;
    // Drawn again within two frames of the display, an image is moving.
    static constexpr double kMovingWithin = 2.0 / 60;

    // A copy for a moving image, drawn from the image made smaller by block
    // means to at most the copy's size (filtered up a little, from two by
    // two pixels), not filtered down from all its pixels: a card's snapshot
    // filtered whole costs several frames of the display, and what that
    // leaves out is not seen while the card moves.
    static std::shared_ptr<TKImage> scaledCopy(const TKImage& image, const Rect& source, int width, int height) {
        std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(width, height);
        if (!surface) {
            return nullptr;
        }
        auto context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, 1);
        context->setBlendMode(TKBlendMode::Copy);
        const Rect part{{source.minX() * image.scale(), source.minY() * image.scale()},
                        {source.width() * image.scale(), source.height() * image.scale()}};
        const int factor = int(std::ceil(std::min(part.width() / width, part.height() / height) - 1e-9));
        const Rect whole = Rect::make(0, 0, image.pixelWidth(), image.pixelHeight());
        if (image.imageOrientation() == TKImageOrientation::Up && factor >= 2 && part == part.integral() &&
            whole.intersection(part) == part) {
            auto smaller = std::make_shared<TKPixelBuffer>(TKPixelFilters::shrunk(
                *image.pixelBuffer(), int(part.minX()), int(part.minY()), int(part.width()),
                int(part.height()), factor, TKPixelFilters::ShrunkAlpha::Mean));
            const auto small = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                std::move(smaller), 1, TKImageOrientation::Up, image.alphaInfo());
            context->drawImageFromRectInRect(
                *small, Rect::make(0, 0, part.width() / factor, part.height() / factor),
                Rect::make(0, 0, width, height));
        } else {
            context->drawImageFromRectInRect(image, source, Rect::make(0, 0, width, height));
        }
        context->pixelBuffer();
        std::shared_ptr<const TKPixelBuffer> pixels(surface, &surface->pixelBuffer());
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
            std::move(pixels), 1, TKImageOrientation::Up,
            image.alphaInfo() == TKImageAlphaInfo::None ? TKImageAlphaInfo::None : TKImageAlphaInfo::PremultipliedFirst);
    }

    // Whether the image `first` drawn for the first time takes the place of
    // one of its size drawn for the first time in one of the last two frames
    // before, elsewhere, and let go of since: a picture that changes in every
    // frame as it moves (a live scene on a moving card), where a copy at the
    // size shown would serve once. Keeps `first` in its place.
    bool _replacesAMovingPicture(const First& first) {
        std::erase_if(_firsts, [&](const First& each) { return first.time - each.time > kMovingWithin; });
        const auto replaced = std::ranges::find_if(_firsts, [&](const First& each) {
            return each.time < first.time && each.drawn.image.expired() && each.drawn.source == first.drawn.source &&
                   each.pixelWidth == first.pixelWidth && each.pixelHeight == first.pixelHeight;
        });
        const bool moving = replaced != _firsts.end() &&
                            (replaced->ctm != first.ctm || replaced->destination != first.destination);
        if (replaced != _firsts.end()) {
            _firsts.erase(replaced);
        }
        _firsts.insert(_firsts.begin(), first);
        if (_firsts.size() > kSeenKept) {
            _firsts.pop_back();
        }
        return moving;
    }

    void _keep(Copy copy) {
        _copies.insert(_copies.begin(), std::move(copy));
        long kept = 0;
        const auto beyond = std::ranges::find_if(_copies, [&](const Copy& each) {
            kept += long(each.width) * each.height;
            return kept > kMostPixelsKept;
        });
        _copies.erase(std::max(beyond, _copies.begin() + 1), _copies.end());
        if (_copies.size() > kMostKept) {
            _copies.pop_back();
        }
    }

    std::vector<Copy> _copies;
    std::vector<Seen> _seen;
    std::vector<First> _firsts;
    // The media time of the last picture an image came to rest in.
    std::optional<double> _restedAt;
};

void drawContentsObject(const TKLayer& shown, const std::shared_ptr<Object>& contents,
                        TKGraphicsContext& context) {
    const std::optional<ContentsPlacement> placed = contentsPlacementOf(shown, contents);
    if (!placed) {
        return;
    }
    if (const auto* field = dynamic_cast<const TKDistanceFieldLayer*>(&shown)) {
        drawDistanceField(*field, *placed->image, placed->source, placed->destination, context);
        return;
    }
    const Rect whole = Rect::make(0, 0, 1, 1);
    const Rect center = shown.contentsCenter().standardized().intersection(whole);
    if (center.isNull() || center == whole) {
        const ScaledCopies::Drawing drawing =
            ScaledCopies::shared().drawingFor(placed->image, placed->source, placed->destination, context.ctm());
        if (drawing.copy) {
            context.drawImageInRect(*drawing.copy, placed->destination);
            return;
        }
        std::optional<TKQuickReduction> quick;
        if (drawing.quick) {
            quick.emplace();
        }
        std::optional<TKImageComingToRest> resting;
        if (drawing.comingToRest) {
            resting.emplace();
        }
        context.drawImageFromRectInRect(*placed->image, placed->source, placed->destination);
        return;
    }
    // Beside the centre the contents keep their natural size: corners whole,
    // edges stretched along their length only.
    const Rect& source = placed->source;
    const EdgeInsets caps{center.minY() * source.height(), center.minX() * source.width(),
                          (1 - center.maxY()) * source.height(), (1 - center.maxX()) * source.width()};
    context.drawImageFromRectInRectCapInsetsScale(*placed->image, source, placed->destination, caps,
                                                  placed->pointsPerSourcePoint);
}

// The contents transition running on the layer, if any.
std::shared_ptr<const TKTransitionAnimation> contentsTransitionOf(const ShownLayer& layer) {
    return std::dynamic_pointer_cast<const TKTransitionAnimation>(layer.model->animationForKey("contents"));
}

// The contents; while a "contents" transition runs, the old contents at
// (1 - f) and the new at f added together, so where both cover the bounds
// the picture is their mix rather than the new drawn over a faded old.
void drawContents(const ShownLayer& layer, TKGraphicsContext& context, double alpha) {
    const TKLayer& shown = *layer.shown;
    const auto transition = contentsTransitionOf(layer);
    const std::optional<double> fraction =
        transition ? transition->curvedProgressAtTime(
                         layer.model->convertTimeFromLayer(Clock::current().mediaTime(), nullptr))
                   : std::nullopt;
    if (!fraction) {
        drawContentsObject(shown, shown.contents(), context);
        return;
    }
    std::optional<Offscreen> fade = offscreenLike(context);
    if (!fade) {
        return;
    }
    fade->context->setAlpha(1 - *fraction);
    drawContentsObject(shown, transition->fromContents(), *fade->context);
    fade->context->setAlpha(*fraction);
    fade->context->setBlendMode(TKBlendMode::PlusLighter);
    drawContentsObject(shown, shown.contents(), *fade->context);

    context.saveGState();
    useDevicePoints(context);
    context.setAlpha(alpha);
    context.drawImageInRect(*fade->image(), Rect{{0, 0}, context.size()});
    context.restoreGState();
}

void drawBorder(const TKLayer& shown, TKGraphicsContext& context) {
    const double width = shown.borderWidth();
    if (width <= 0 || !shown.borderColor()) {
        return;
    }
    context.setStrokeColor(*shown.borderColor());
    context.setLineWidth(width);
    addBoundsPath(context, shown.bounds().insetBy(width / 2, width / 2),
                  std::max(shown.cornerRadius() - width / 2, 0.0));
    context.strokePath();
}

// How many times smaller a backdrop's blur (or a blur filter's at low
// quality) of `sigma` device pixels is made before it is scaled up again: as
// much as leaves it at least four pixels (where it is not smaller, it is the
// picture's own pixels blurred), at most a quarter, as the wallpaper's blurs
// are.
constexpr const char* kLowQuality = "low";

int blurReduction(double sigma) {
    constexpr int kMostReduction = 4;
    constexpr double kLeastReducedSigma = 4;
    return std::clamp(int(std::floor(sigma / kLeastReducedSigma)), 1, kMostReduction);
}

// The device pixels a backdrop over `area` (device pixels) reads of a
// picture of `pixels`: enough around it for the blur to read what lies beside
// it, from whole blocks of its reduction where the picture has them.
Rect backdropSource(const Rect& area, double sigma, const Size& pixels) {
    const double margin = std::ceil(3 * sigma);
    const int reduction = blurReduction(sigma);
    const auto down = [&](double value, double most) {
        return std::clamp(int(std::floor(value / reduction)) * reduction, 0, int(most));
    };
    const auto up = [&](double value, double most) {
        return std::clamp(int(std::ceil(value / reduction)) * reduction, 0, int(most));
    };
    const int left = down(area.minX() - margin, pixels.width);
    const int top = down(area.minY() - margin, pixels.height);
    const int right = up(area.maxX() + margin, pixels.width);
    const int bottom = up(area.maxY() + margin, pixels.height);
    return Rect::make(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// While a picture of a screen is drawn: for each backdrop, a number that
// stays the same from one picture of the screen to the next while none of the
// layers drawn before it changed, so that what lies below it is as it was.
using BelowNumbers = std::unordered_map<const TKLayer*, std::uint64_t>;
using NumbersBelow = std::unordered_set<std::uint64_t>;

// What lay below the first backdrop of each group drawn into a picture, kept
// for the others of its group drawn into the same picture. Only while another
// of the group is drawn: a backdrop alone blurs the picture as drawn up to it,
// which is the same.
class GroupPicturesBelow {
public:
    const TKPixelBuffer& below(const TKBackdropView& backdrop, const TKGraphicsContext& context) {
        const TKPixelBuffer& pixels = context.pixelBuffer();
        const std::shared_ptr<TKBackdropGroup>& group = backdrop.group();
        if (!group || !group->hasAnotherDrawn(backdrop)) {
            return pixels;
        }
        // Kept by the context drawn into, while it lives: an offscreen drawn
        // into later, at the same address or on the same surface, is another
        // picture.
        Kept& kept = _kept[{group.get(), &context}];
        if (!kept.picture || kept.context.expired()) {
            kept = {context.weak_from_this(), std::make_unique<const TKPixelBuffer>(pixels)};
        }
        return *kept.picture;
    }

private:
    struct Kept {
        std::weak_ptr<const Object> context;
        std::unique_ptr<const TKPixelBuffer> picture;
    };
    std::map<std::pair<const TKBackdropGroup*, const TKGraphicsContext*>, Kept> _kept;
};

// What a picture being drawn knows of its backdrops: their numbers below,
// those for which, drawn whole, it blurs all that lies below, and what lay
// below each group.
struct PictureBelow {
    const BelowNumbers* numbers;
    const NumbersBelow* blurredWhole;
    GroupPicturesBelow* groups;
};

PictureBelow& pictureBelowNow() {
    static PictureBelow below{nullptr, nullptr, nullptr};
    return below;
}

// The numbers of one picture; a picture made while another is drawn has none.
class BelowScope {
public:
    explicit BelowScope(const BelowNumbers* numbers, const NumbersBelow* blurredWhole = nullptr)
        : _outer(pictureBelowNow()) {
        pictureBelowNow() = {numbers, blurredWhole, &_groups};
    }
    ~BelowScope() { pictureBelowNow() = _outer; }
    BelowScope(const BelowScope&) = delete;
    BelowScope& operator=(const BelowScope&) = delete;

private:
    PictureBelow _outer;
    GroupPicturesBelow _groups;
};

std::optional<std::uint64_t> belowNumberOf(const TKLayer& backdrop) {
    const BelowNumbers* numbers = pictureBelowNow().numbers;
    if (!numbers) {
        return std::nullopt;
    }
    const auto found = numbers->find(&backdrop);
    return found != numbers->end() ? std::optional(found->second) : std::nullopt;
}

bool blursWholeBelowNow(std::uint64_t number) {
    const NumbersBelow* numbers = pictureBelowNow().blurredWhole;
    return numbers && numbers->contains(number);
}

// Whether the blur of `source` alone (device pixels, whole blocks of
// `reduction`), scaled up, shows at every pixel that `area` touches what the
// blur of all of a picture of `pixels` shows there: along each axis, each end
// of `source` is the picture's, or the blur made smaller, which reads
// `reach` of its pixels on each side, reads nothing past it for the pixels
// the area samples.
bool partBlursAsWholeWithin(const Rect& source, const Rect& area, int reduction, int reach, const Size& pixels) {
    const auto along = [&](double start, double end, double areaStart, double areaEnd, double most) {
        // The pixels of the blur made smaller that the area's first and last
        // device pixels are filtered from (about their centres).
        const double first = std::floor((std::floor(areaStart) + 0.5 - start) / reduction - 0.5);
        const double last = std::ceil((std::ceil(areaEnd) - 0.5 - start) / reduction - 0.5);
        const double count = std::ceil((end - start) / reduction);
        return (start <= 0 || first >= reach) && (end >= most || last <= count - 1 - reach);
    };
    return along(source.minX(), source.maxX(), area.minX(), area.maxX(), pixels.width) &&
           along(source.minY(), source.maxY(), area.minY(), area.maxY(), pixels.height);
}

// The blurred pictures of what lay below the backdrops drawn lately. Each is
// keyed on where it lay, on the blur, and on what lay there: that picture
// made smaller (the blur is made from it and nothing else), or, where the
// renderer knows that what lies below a backdrop stayed as it was (the same
// number below), on that number. While it stays, it is not blurred again, and
// what lies below is not read again where it was read already: a backdrop
// moving over a picture that stays (the notification centre pulled down over
// the home screen) makes smaller only what it newly reaches.
class BackdropBlurs {
public:
    static BackdropBlurs& shared() {
        static BackdropBlurs blurs;
        return blurs;
    }

    // What lies under `source` (device pixels, whole blocks of the blur's
    // reduction) of `below`, blurred by `sigma` device pixels, as an image
    // whose points are the device pixels of `below` at `scale`.
    std::shared_ptr<TKImage> blurred(const TKPixelBuffer& below, const Rect& source, double sigma, double scale,
                                     std::optional<std::uint64_t> belowNumber) {
        const int reduction = blurReduction(sigma);
        // Unreduced, the picture made smaller is a copy of all it reads:
        // not kept for what may be read again.
        if (reduction == 1) {
            belowNumber.reset();
        }
        const auto matches = [&](const Entry& entry) {
            return entry.source == source && entry.sigma == sigma && entry.scale == scale &&
                   entry.belowNumber == belowNumber;
        };
        if (belowNumber) {
            if (const auto kept = std::ranges::find_if(_entries, matches); kept != _entries.end()) {
                return _used(kept);
            }
            return _keep({source, sigma, scale, belowNumber, nullptr, nullptr},
                         _shrunkBelow(below, source, reduction, *belowNumber), sigma / reduction, scale / reduction);
        }
        TKPixelBuffer shrunk =
            TKPixelFilters::shrunk(below, int(source.minX()), int(source.minY()), int(source.width()),
                                   int(source.height()), reduction, TKPixelFilters::ShrunkAlpha::Mean);
        const auto kept = std::ranges::find_if(
            _entries, [&](const Entry& entry) { return matches(entry) && *entry.shrunk == shrunk; });
        if (kept != _entries.end()) {
            return _used(kept);
        }
        auto key = std::make_shared<const TKPixelBuffer>(shrunk);
        return _keep({source, sigma, scale, std::nullopt, std::move(key), nullptr}, std::move(shrunk),
                     sigma / reduction, scale / reduction);
    }

    // All that lies below a picture of `below` under `number`, blurred by
    // `sigma` device pixels, as an image whose points are its device pixels
    // at `scale`; none when it does not show inside `area` what the blur of
    // `source` alone would (then that is drawn). A backdrop moving over what
    // stays (the notification centre pulled down over the home screen) draws
    // it from one place in every frame, so that it is filtered up once and
    // then copied. Made (`make`) only by a picture drawn whole, whose
    // `below` holds all that lies below.
    std::shared_ptr<TKImage> blurredWhole(const TKPixelBuffer& below, const Rect& source, const Rect& area,
                                          double sigma, double scale, std::uint64_t number, bool make) {
        // Scaled up from another place, the blur shows the same pixels only
        // where the compositor's fixed-point scale is exact: a half or a quarter.
        const int reduction = blurReduction(sigma);
        if (reduction != 2 && reduction != 4) {
            return nullptr;
        }
        const auto matches = [&](const WholeBlur& whole) {
            return whole.belowNumber == number && whole.sigma == sigma && whole.scale == scale &&
                   whole.width == below.width() && whole.height == below.height();
        };
        auto kept = std::ranges::find_if(_whole, matches);
        if (kept == _whole.end()) {
            if (!make) {
                return nullptr;
            }
            auto pixels = std::make_shared<TKPixelBuffer>(TKPixelFilters::shrunk(
                below, 0, 0, below.width(), below.height(), reduction, TKPixelFilters::ShrunkAlpha::Mean));
            TKPixelFilters::gaussianBlur(*pixels, sigma / reduction, TKPixelFilters::Edges::Clamped);
            _whole.insert(_whole.begin(),
                          {number, sigma, scale, below.width(), below.height(),
                           TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                               std::move(pixels), scale / reduction, TKImageOrientation::Up,
                               TKImageAlphaInfo::PremultipliedFirst)});
            if (_whole.size() > kMostWhole) {
                _whole.pop_back();
            }
            kept = _whole.begin();
        }
        const Size pixels{double(below.width()), double(below.height())};
        if (!partBlursAsWholeWithin(source, area, reduction, TKPixelFilters::blurReach(sigma / reduction), pixels)) {
            return nullptr;
        }
        return kept->blurred;
    }

    // Whether a blur of all that lies below was asked for under `number`
    // (made, or not for a blur that cannot be drawn from it).
    bool wholeAskedFor(std::uint64_t number) const { return _wholeAsked.contains(number); }
    std::size_t wholeBlurCount() const { return _whole.size(); }
    void askWholeFor(std::uint64_t number) { _wholeAsked.insert(number); }

    // Lets go of what was kept under a number no backdrop has any more.
    void forget(std::uint64_t number) {
        _wholeAsked.erase(number);
        std::erase_if(_whole, [&](const WholeBlur& whole) { return whole.belowNumber == number; });
    }

private:
    struct WholeBlur {
        std::uint64_t belowNumber;
        double sigma;
        double scale;
        int width;
        int height;
        std::shared_ptr<TKImage> blurred;
    };

    struct Entry {
        Rect source;
        double sigma;
        double scale;
        std::optional<std::uint64_t> belowNumber;
        // The key made smaller, for an entry with no number below.
        std::shared_ptr<const TKPixelBuffer> shrunk;
        std::shared_ptr<TKImage> blurred;
    };

    // What lies below a backdrop made smaller, for a number below: the part
    // read so far, in device pixels (whole blocks), and those pixels shrunk.
    struct ShrunkBelow {
        std::uint64_t belowNumber;
        int reduction;
        Rect area;
        std::shared_ptr<TKPixelBuffer> pixels;
    };

    std::shared_ptr<TKImage> _used(std::vector<Entry>::iterator kept) {
        std::rotate(_entries.begin(), kept, kept + 1);
        return _entries.front().blurred;
    }

    std::shared_ptr<TKImage> _keep(Entry entry, TKPixelBuffer shrunk, double sigma, double scale) {
        auto pixels = std::make_shared<TKPixelBuffer>(std::move(shrunk));
        TKPixelFilters::gaussianBlur(*pixels, sigma, TKPixelFilters::Edges::Clamped);
        entry.blurred = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
            std::move(pixels), scale, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
        _entries.insert(_entries.begin(), std::move(entry));
        if (_entries.size() > kMostEntries) {
            _entries.pop_back();
        }
        return _entries.front().blurred;
    }

    // `source` of `below` made `reduction` times smaller, from what was
    // made smaller of it before under the same number where it was, and
    // only the rest read. Blocks are whole (or cut by the picture's edge,
    // alike in every part), so a part made smaller alone is the same as
    // that part of a larger one.
    TKPixelBuffer _shrunkBelow(const TKPixelBuffer& below, const Rect& source, int reduction, std::uint64_t number) {
        const auto shrink = [&](const Rect& part) {
            return TKPixelFilters::shrunk(below, int(part.minX()), int(part.minY()), int(part.width()),
                                          int(part.height()), reduction, TKPixelFilters::ShrunkAlpha::Mean);
        };
        const auto place = [&](const Rect& area, const Rect& part) {
            return std::pair{int(part.minX() - area.minX()) / reduction, int(part.minY() - area.minY()) / reduction};
        };
        auto found = std::ranges::find_if(_shrunk, [&](const ShrunkBelow& kept) {
            return kept.belowNumber == number && kept.reduction == reduction;
        });
        if (found == _shrunk.end()) {
            _shrunk.insert(_shrunk.begin(), {number, reduction, source, std::make_shared<TKPixelBuffer>(shrink(source))});
        } else {
            std::rotate(_shrunk.begin(), found, found + 1);
            ShrunkBelow& kept = _shrunk.front();
            if (!kept.area.containsRect(source)) {
                // Only what `source` covers is known to lie below now: the
                // rest of the picture may show what was drawn over it last.
                const Rect grown = kept.area.unionWith(source);
                const std::vector<Rect> rest = partsOutside(grown, kept.area);
                if (!std::ranges::all_of(rest, [&](const Rect& part) { return source.containsRect(part); })) {
                    kept = {number, reduction, source, std::make_shared<TKPixelBuffer>(shrink(source))};
                } else {
                    auto pixels = std::make_shared<TKPixelBuffer>(shrunkSide(grown.width(), reduction),
                                                                  shrunkSide(grown.height(), reduction),
                                                                  TKPixelBuffer::Unpainted{});
                    const auto [x, y] = place(grown, kept.area);
                    TKPixelFilters::copyInto(*kept.pixels, *pixels, x, y);
                    for (const Rect& part : rest) {
                        const auto [partX, partY] = place(grown, part);
                        TKPixelFilters::copyInto(shrink(part), *pixels, partX, partY);
                    }
                    kept = {number, reduction, grown, std::move(pixels)};
                }
            }
        }
        if (_shrunk.size() > kMostShrunk) {
            _shrunk.pop_back();
        }
        const ShrunkBelow& kept = _shrunk.front();
        const auto [x, y] = place(kept.area, source);
        return TKPixelFilters::crop(*kept.pixels, x, y, shrunkSide(source.width(), reduction),
                                    shrunkSide(source.height(), reduction));
    }

    static int shrunkSide(double side, int reduction) { return (int(side) + reduction - 1) / reduction; }

    // The parts of `outer` outside `inner` (which it holds): the bands above
    // and below it across all of `outer`, and those beside it.
    static std::vector<Rect> partsOutside(const Rect& outer, const Rect& inner) {
        std::vector<Rect> parts{
            Rect::make(outer.minX(), outer.minY(), outer.width(), inner.minY() - outer.minY()),
            Rect::make(outer.minX(), inner.maxY(), outer.width(), outer.maxY() - inner.maxY()),
            Rect::make(outer.minX(), inner.minY(), inner.minX() - outer.minX(), inner.height()),
            Rect::make(inner.maxX(), inner.minY(), outer.maxX() - inner.maxX(), inner.height())};
        std::erase_if(parts, [](const Rect& part) { return part.isEmpty(); });
        return parts;
    }

    // The backdrops of one screen with room to spare (a dock, a folder's,
    // the centres' and a banner's), each a sixteenth of what it covers, twice.
    static constexpr std::size_t kMostEntries = 8;
    // What lies below the backdrops whose number below stays, made smaller:
    // at most a quarter of the pixels of the picture each.
    static constexpr std::size_t kMostShrunk = 4;
    // Blurs of all that lies below a moving backdrop: one a screen, each a
    // sixteenth of its pixels.
    static constexpr std::size_t kMostWhole = 2;
    std::vector<Entry> _entries;
    std::vector<ShrunkBelow> _shrunk;
    std::vector<WholeBlur> _whole;
    NumbersBelow _wholeAsked;
};

// What lies below the backdrop in `below` under the layer's bounds, blurred
// and tinted, clipped to the rounded bounds. Both contexts share their pixel grid.
void drawBackdrop(const TKBackdropView& view, const TKLayer& model, const TKLayer& shown, TKGraphicsContext& context,
                  const TKGraphicsContext& below) {
    const double scale = context.scale();
    const double sigma = view.blurRadius() * scale;
    GroupPicturesBelow* groups = pictureBelowNow().groups;
    const TKPixelBuffer& source = groups ? groups->below(view, below) : below.pixelBuffer();
    const Rect area = context.ctm().applyToRect(shown.bounds());
    const Rect read = backdropSource(area, sigma, {double(source.width()), double(source.height())});
    if (read.isEmpty()) {
        return;
    }
    BackdropBlurs& blurs = BackdropBlurs::shared();
    const std::optional<std::uint64_t> number = belowNumberOf(model);
    std::shared_ptr<TKImage> blurred =
        number ? blurs.blurredWhole(source, read, area, sigma, scale, *number, blursWholeBelowNow(*number)) : nullptr;
    const Point origin = blurred ? Point{0, 0} : read.origin;
    if (!blurred) {
        blurred = blurs.blurred(source, read, sigma, scale, number);
    }
    const double reduction = blurReduction(sigma);

    context.saveGState();
    addBoundsPath(context, shown.bounds(), shown.cornerRadius());
    context.clip();
    context.saveGState();
    useDevicePoints(context);
    context.drawImageInRect(*blurred, Rect::make(origin.x / scale, origin.y / scale,
                                                 blurred->pixelWidth() * reduction / scale,
                                                 blurred->pixelHeight() * reduction / scale));
    context.restoreGState();
    if (const auto& tint = view.tintColor()) {
        context.setFillColor(*tint);
        context.fillRect(shown.bounds());
    }
    context.restoreGState();
}

// The contexts whose windows are being drawn through a layer host right now:
// a window never draws itself inside itself.
std::set<std::uint32_t>& hostedContextsBeingDrawn() {
    static std::set<std::uint32_t> contexts;
    return contexts;
}

// The contexts other than `own` that layer hosts in the tree show.
void collectHostedContexts(const std::shared_ptr<TKLayer>& layer, std::uint32_t own,
                           std::set<std::uint32_t>& contexts) {
    if (const auto host = std::dynamic_pointer_cast<TKLayerHost>(layer);
        host && host->contextId() != 0 && host->contextId() != own) {
        contexts.insert(host->contextId());
    }
    for (const auto& sublayer : layer->sublayers()) {
        collectHostedContexts(sublayer, own, contexts);
    }
}

void renderLayer(const ShownLayer& layer, TKGraphicsContext& context, double alpha, Placement placement);

// The sublayers with what they show, in the order they are drawn.
std::vector<ShownLayer> sublayersInDrawingOrder(const ShownLayer& layer) {
    std::vector<ShownLayer> sublayers;
    for (const auto& sublayer : layer.model->sublayers()) {
        sublayers.push_back(prepare(sublayer));
    }
    std::stable_sort(sublayers.begin(), sublayers.end(), [](const ShownLayer& a, const ShownLayer& b) {
        return a.shown->zPosition() < b.shown->zPosition();
    });
    return sublayers;
}

// A transform of the sublayers' space, applied about the layer's anchor point.
AffineTransform aboutAnchorPoint(const TKLayer& shown, const AffineTransform& transform) {
    const Point anchor = shown.geometry().anchorPointInBounds();
    return AffineTransform::makeTranslation(-anchor.x, -anchor.y)
        .concat(transform)
        .concat(AffineTransform::makeTranslation(anchor.x, anchor.y));
}

// From the sublayers' space to the layer's: its sublayer transform about its anchor point.
AffineTransform sublayersToLayer(const TKLayer& shown) {
    const Transform3D sublayerTransform = shown.sublayerTransform();
    if (sublayerTransform.isIdentity()) {
        return AffineTransform::identity();
    }
    return aboutAnchorPoint(shown, sublayerTransform.affine());
}

// Whether the layer's sublayer transform has a perspective, under which each
// sublayer is drawn as large as its depth makes it.
bool hasPerspective(const TKLayer& shown) {
    return shown.sublayerTransform().m34 != 0;
}

// From one sublayer's space to the layer's. Sublayers are flat: under a
// perspective, a sublayer at depth z (its z position and its own transform's
// depth) is seen scaled about the layer's anchor point by 1 / (1 + z m34),
// nearer ones larger. None when it is level with the eye or behind it.
std::optional<AffineTransform> sublayerToLayer(const TKLayer& shown, const TKLayer& sublayer) {
    const Transform3D sublayerTransform = shown.sublayerTransform();
    if (sublayerTransform.m34 == 0) {
        return sublayersToLayer(shown);
    }
    constexpr double kNearest = 1e-3;
    const double depth = sublayer.zPosition() + sublayer.transform().m43;
    const double w = sublayerTransform.m44 + depth * sublayerTransform.m34;
    if (w < kNearest) {
        return std::nullopt;
    }
    return aboutAnchorPoint(shown, sublayerTransform.affine().concat(AffineTransform::makeScale(1 / w, 1 / w)));
}

// While a picture of the screen is made: the layer that covers the whole
// picture with opaque pixels and is drawn last of all such layers. Nothing
// is painted until it is reached: whatever comes before it would be painted
// over.
const TKLayer*& coverToReach() {
    static const TKLayer* cover = nullptr;
    return cover;
}

// The cover of one picture; a picture made while another is drawn (by a
// view drawing itself) has its own.
class CoverScope {
public:
    explicit CoverScope(const TKLayer* cover) : _outer(coverToReach()) { coverToReach() = cover; }
    ~CoverScope() { coverToReach() = _outer; }
    CoverScope(const CoverScope&) = delete;
    CoverScope& operator=(const CoverScope&) = delete;

private:
    const TKLayer* _outer;
};

bool isPaintingSkipped() {
    return coverToReach() != nullptr;
}

// While a picture is redrawn only where it changed: the pixels redrawn, and
// those each layer's tree paints (whole device pixels). A layer whose tree
// paints none of the pixels redrawn is not drawn.
struct Redrawing {
    std::vector<Rect> region;
    std::unordered_map<const TKLayer*, Rect> reaches;
};

const Redrawing*& redrawingNow() {
    static const Redrawing* redrawing = nullptr;
    return redrawing;
}

// The redrawing of one picture; a picture made while another is drawn has none.
class RedrawScope {
public:
    explicit RedrawScope(const Redrawing* redrawing) : _outer(redrawingNow()) { redrawingNow() = redrawing; }
    ~RedrawScope() { redrawingNow() = _outer; }
    RedrawScope(const RedrawScope&) = delete;
    RedrawScope& operator=(const RedrawScope&) = delete;

private:
    const Redrawing* _outer;
};

bool paintsNothingRedrawn(const TKLayer& layer) {
    const Redrawing* redrawing = redrawingNow();
    if (!redrawing) {
        return false;
    }
    const auto reach = redrawing->reaches.find(&layer);
    return reach != redrawing->reaches.end() &&
           std::ranges::none_of(redrawing->region, [&](const Rect& rect) { return rect.intersects(reach->second); });
}

// Whether the layer is drawn as a group of its own (a picture composited
// with its opacity, mask, filters, shadow or blend mode, or a vibrant blend).
bool isDrawnAsGroup(const ShownLayer& layer);

// Whether a transform maps rectangles to rectangles (moved, scaled, turned by
// quarter turns or mirrored), so that the bounding box of a mapped rectangle
// is all of it.
bool keepsRectanglesUpright(const AffineTransform& transform) {
    constexpr double kSlack = 1e-9;
    return (std::abs(transform.b) < kSlack && std::abs(transform.c) < kSlack) ||
           (std::abs(transform.a) < kSlack && std::abs(transform.d) < kSlack);
}

// The screen whose picture is being made.
std::shared_ptr<TKScreen>& screenBeingDrawn() {
    static std::shared_ptr<TKScreen> screen;
    return screen;
}

// A layer host shows the visible window of its context as its contents, the
// window's origin at the host's.
// Calls `draw` with the window a layer host shows, when it shows one that is
// not being drawn already.
void withHostedWindow(const TKLayer& model, const std::function<void(const std::shared_ptr<TKWindow>&)>& draw) {
    const auto* host = dynamic_cast<const TKLayerHost*>(&model);
    const std::shared_ptr<TKWindow> window =
        host ? TKWindowList::sharedInstance()->visibleWindowWithContextId(host->contextId(), screenBeingDrawn())
             : nullptr;
    if (!window || !hostedContextsBeingDrawn().insert(host->contextId()).second) {
        return;
    }
    draw(window);
    hostedContextsBeingDrawn().erase(host->contextId());
}

void drawHostedWindow(const TKLayer& model, TKGraphicsContext& context, double alpha) {
    withHostedWindow(model, [&](const std::shared_ptr<TKWindow>& window) {
        renderLayer(prepare(window->layer()), context, alpha, Placement::InBounds);
    });
}

std::shared_ptr<TKBackdropView> backdropViewOf(const TKLayer& layer) {
    return std::dynamic_pointer_cast<TKBackdropView>(layer.delegate().lock());
}

// The whole device pixels inside `rect` (user space) under `toDevice`, an
// upright transform, and inside its corners rounded by `radius` (null for none).
Rect wholePixelsInside(const AffineTransform& toDevice, const Rect& rect, double radius) {
    // A corner of radius r leaves the square r(1 - 1/sqrt 2) across out of
    // the rectangle inside it.
    const double corner = std::max(0.0, radius) * (1 - std::sqrt(0.5));
    const Rect inside = rect.standardized().insetBy(corner, corner);
    if (inside.isNull() || inside.isEmpty()) {
        return Rect::null();
    }
    const Rect device = toDevice.applyToRect(inside);
    const double left = std::ceil(device.minX());
    const double top = std::ceil(device.minY());
    const double right = std::floor(device.maxX());
    const double bottom = std::floor(device.maxY());
    return right > left && bottom > top ? Rect::make(left, top, right - left, bottom - top) : Rect::null();
}

Rect largerOf(const Rect& one, const Rect& other) {
    const auto area = [](const Rect& rect) { return rect.isNull() ? 0.0 : rect.width() * rect.height(); };
    return area(other) > area(one) ? other : one;
}

// A layer's tree is followed this deep for what it paints opaquely, and
// through this many layers.
constexpr int kMostOpaqueDepth = 8;
constexpr int kMostOpaqueLayers = 32;
// A tree under more than a chain of layers is left out only this small.
constexpr int kMostLayersBesideAChain = 4;

// Smaller layers are not worth looking below for.
constexpr double kLeastOccludingPixels = 256 * 256;

bool mayReadWhatLiesBelow(const TKLayer& layer, int& budget);
AffineTransform placementOf(const ShownLayer& layer, const AffineTransform& ctm, Placement placement);

// Whether a layer is pinned to another by a match-move and that one is not
// drawn yet: it may still be drawn before the layer, somewhere not known
// here, so where the layer will be drawn is not known either.
bool isPinnedWhereUnknown(const TKLayer& layer) {
    const std::shared_ptr<TKLayer> pin = layer.matchMoveLayer();
    return pin && !drawnSpaces().contains(pin.get());
}

// The whole device pixels that a layer's tree drawn at full alpha under
// `toDevice` (its superlayer's space to device pixels) paints over with
// opaque pixels, whatever was there before, within `clip` (device pixels):
// its opaque background or opaque contents, or those of a sublayer, and so
// on down; null for none. Only layers drawn as they are (no group, no
// backdrop, no hosted window), upright and at full opacity count, and a
// sublayer only while none drawn before it may read what lies below (a
// blurred backdrop beside it would read what it covers). At most `budget`
// layers are looked at; layers smaller than is worth leaving out are not.
// Unless `acrossSublayers`, only a layer's only sublayer is followed.
Rect opaquePixelsOf(const ShownLayer& layer, const AffineTransform& superlayerToDevice, const Rect& clip,
                    int depth, int& budget, bool acrossSublayers) {
    const TKLayer& shown = *layer.shown;
    if (depth > kMostOpaqueDepth || --budget < 0 || shown.isHidden() || shown.opacity() < 1 ||
        isDrawnAsGroup(layer) || backdropViewOf(*layer.model) ||
        dynamic_cast<const TKLayerHost*>(layer.model.get()) ||
        dynamic_cast<const TKDistanceFieldLayer*>(layer.model.get())) {
        return Rect::null();
    }
    // Where it is drawn: in its superlayer, or pinned to another layer (the
    // wallpaper's blurred copy in a card).
    if (isPinnedWhereUnknown(*layer.model)) {
        return Rect::null();
    }
    const AffineTransform toDevice =
        placementOf(layer, superlayerToDevice, Placement::InSuperlayer).concat(superlayerToDevice);
    if (!keepsRectanglesUpright(toDevice)) {
        return Rect::null();
    }
    // A small layer paints little of its own, nor past its bounds when it
    // clips or has no sublayers (an icon's picture, a label).
    if (const Rect bounds = toDevice.applyToRect(shown.bounds());
        (bounds.isNull() || bounds.width() * bounds.height() < kLeastOccludingPixels) &&
        (shown.masksToBounds() || layer.model->sublayers().empty())) {
        return Rect::null();
    }
    Rect within = clip;
    if (shown.masksToBounds()) {
        within = within.intersection(wholePixelsInside(toDevice, shown.bounds(), shown.cornerRadius()));
    }
    if (within.isNull() || within.isEmpty()) {
        return Rect::null();
    }
    Rect own = Rect::null();
    if (const auto& background = shown.backgroundColor(); background && background->alpha() >= 1) {
        own = wholePixelsInside(toDevice, shown.bounds(), shown.cornerRadius());
    }
    const Rect whole = Rect::make(0, 0, 1, 1);
    const Rect center = shown.contentsCenter().standardized().intersection(whole);
    if (const std::optional<ContentsPlacement> placed = contentsPlacementOf(shown, shown.contents());
        placed && (center.isNull() || center == whole) && !contentsTransitionOf(layer) &&
        (placed->image->alphaInfo() == TKImageAlphaInfo::None || placed->image->hasOnlyOpaquePixels())) {
        own = largerOf(own, wholePixelsInside(toDevice, placed->destination, 0));
    }
    own = own.intersection(within);
    if (!hasPerspective(shown) && (acrossSublayers || layer.model->sublayers().size() == 1)) {
        const AffineTransform sublayersToDevice = sublayersToLayer(shown).concat(toDevice);
        int readersBudget = kMostOpaqueLayers;
        for (const ShownLayer& sublayer : sublayersInDrawingOrder(layer)) {
            if (budget <= 0) {
                break;
            }
            own = largerOf(own,
                           opaquePixelsOf(sublayer, sublayersToDevice, within, depth + 1, budget, acrossSublayers));
            if (mayReadWhatLiesBelow(*sublayer.model, readersBudget)) {
                break;
            }
        }
    }
    return own.isNull() || own.isEmpty() ? Rect::null() : own;
}

// Whether a layer's tree, drawn into a context, may read back what is drawn
// there (a backdrop, a vibrant blend, a hosted window's); unknown past
// `budget` layers, and so taken to.
bool mayReadWhatLiesBelow(const TKLayer& layer, int& budget) {
    if (--budget < 0 || backdropViewOf(layer) || dynamic_cast<const TKVibrantLayer*>(&layer) ||
        dynamic_cast<const TKLayerHost*>(&layer)) {
        return true;
    }
    return std::ranges::any_of(layer.sublayers(), [&](const auto& sublayer) {
        return mayReadWhatLiesBelow(*sublayer, budget);
    });
}

// How many layers were drawn only beside an opaque one over them, for tests.
std::size_t& occludedDrawings() {
    static std::size_t count = 0;
    return count;
}
// A layer's tree this large is not looked through for what reads below it.
constexpr int kMostLayersLookedThrough = 16;

// While a layer is drawn right under the next one of its superlayer, and
// that one paints some of the context opaquely (a switcher card's snapshot
// over its shadow), the first is not drawn there: whatever it drew would be
// painted over. The pixels are the same, since nothing drawn between reads
// them. Only a tree that reads nothing of the context is limited so.
class OccludedScope {
public:
    OccludedScope(TKGraphicsContext& context, const ShownLayer& layer, const ShownLayer& next, double alpha)
        : _context(context), _before(context.drawingLimit()) {
        if (alpha < 1 || !context.composesNormally() || isPaintingSkipped() || redrawingNow()) {
            return;
        }
        const Rect nextBounds = next.shown->geometry().transformToSuperview().concat(context.ctm()).applyToRect(
            next.shown->bounds());
        if (nextBounds.isNull() || nextBounds.width() * nextBounds.height() < kLeastOccludingPixels) {
            return;
        }
        const TKPixelBuffer& pixels = context.pixelBuffer();
        const Rect picture = Rect::make(0, 0, pixels.width(), pixels.height());
        // Only a small tree (a shadow's picture) is left out where more than
        // a single chain of layers paints over it, or a group (a switcher's
        // card behind the next), whose picture is drawn whole and composited
        // only where it shows.
        int small = kMostLayersBesideAChain;
        const bool acrossSublayers = isDrawnAsGroup(layer) || !mayReadWhatLiesBelow(*layer.model, small);
        int opaqueBudget = kMostOpaqueLayers;
        const Rect opaque = opaquePixelsOf(next, context.ctm(), picture, 0, opaqueBudget, acrossSublayers);
        int budget = kMostLayersLookedThrough;
        if (opaque.isNull() || opaque.width() * opaque.height() < kLeastOccludingPixels ||
            !context.clipHoldsDevicePixels(opaque) || mayReadWhatLiesBelow(*layer.model, budget)) {
            return;
        }
        std::vector<Rect> limit;
        for (const Rect& rect : _before.empty() ? std::vector<Rect>{picture} : _before) {
            const Rect covered = rect.intersection(opaque);
            if (covered.isNull() || covered.isEmpty()) {
                limit.push_back(rect);
                continue;
            }
            // What is left of the rectangle: the bands above and below, and
            // those beside on either side.
            const Rect pieces[] = {
                Rect::make(rect.minX(), rect.minY(), rect.width(), covered.minY() - rect.minY()),
                Rect::make(rect.minX(), covered.maxY(), rect.width(), rect.maxY() - covered.maxY()),
                Rect::make(rect.minX(), covered.minY(), covered.minX() - rect.minX(), covered.height()),
                Rect::make(covered.maxX(), covered.minY(), rect.maxX() - covered.maxX(), covered.height()),
            };
            std::ranges::copy_if(pieces, std::back_inserter(limit), [](const Rect& piece) { return !piece.isEmpty(); });
        }
        // Covered whole, the layer is still drawn (its actions before
        // painting run); an empty limit would be none.
        if (!limit.empty()) {
            _context.limitDrawingToDevicePixels(std::move(limit));
            _limited = true;
            ++occludedDrawings();
        }
    }
    ~OccludedScope() {
        if (_limited) {
            _context.limitDrawingToDevicePixels(std::move(_before));
        }
    }
    OccludedScope(const OccludedScope&) = delete;
    OccludedScope& operator=(const OccludedScope&) = delete;

private:
    TKGraphicsContext& _context;
    std::vector<Rect> _before;
    bool _limited = false;
};

// The sublayers but `leftOut`, in the order they are drawn.
void drawSublayers(const ShownLayer& layer, TKGraphicsContext& context, double alpha,
                   const TKLayer* leftOut = nullptr) {
    const std::vector<ShownLayer> sublayers = sublayersInDrawingOrder(layer);
    if (sublayers.empty()) {
        return;
    }
    context.saveGState();
    if (!hasPerspective(*layer.shown)) {
        context.concatCTM(sublayersToLayer(*layer.shown));
        for (std::size_t index = 0; index < sublayers.size(); ++index) {
            const ShownLayer& sublayer = sublayers[index];
            if (sublayer.model.get() == leftOut) {
                continue;
            }
            std::optional<OccludedScope> occluded;
            if (index + 1 < sublayers.size() && sublayers[index + 1].model.get() != leftOut) {
                occluded.emplace(context, sublayer, sublayers[index + 1], alpha);
            }
            renderLayer(sublayer, context, alpha, Placement::InSuperlayer);
        }
    } else {
        for (const ShownLayer& sublayer : sublayers) {
            const std::optional<AffineTransform> toLayer = sublayerToLayer(*layer.shown, *sublayer.shown);
            if (sublayer.model.get() != leftOut && toLayer) {
                context.saveGState();
                context.concatCTM(*toLayer);
                renderLayer(sublayer, context, alpha, Placement::InSuperlayer);
                context.restoreGState();
            }
        }
    }
    context.restoreGState();
}

// The layer settings' blend when it is drawn vibrantly (TKVibrantLayer).
struct VibrantBlend {
    const TKVibrantLayer& layer;
    TKBlendMode mode;
    TKColor color;
};

std::optional<VibrantBlend> vibrantBlendOf(const ShownLayer& layer) {
    const auto* vibrant = dynamic_cast<const TKVibrantLayer*>(layer.model.get());
    const std::shared_ptr<const TKVibrantSettings> settings = vibrant ? vibrant->vibrantSettings() : nullptr;
    const std::optional<TKBlendMode> mode = settings ? settings->blendMode() : std::nullopt;
    if (!mode) {
        return std::nullopt;
    }
    return VibrantBlend{*vibrant, *mode, settings->blendColor()};
}

// What drawBody draws of a layer: all of it, or a vibrant layer's shape
// alone (without its background and backdrop sublayer).
enum class BodyParts { Whole, VibrantShape };

// The layer in its bounds space: backdrop, background, contents, sublayers, border.
void drawBody(const ShownLayer& layer, TKGraphicsContext& context, double alpha,
              const TKGraphicsContext& below, BodyParts parts = BodyParts::Whole) {
    const TKLayer& shown = *layer.shown;
    context.setAlpha(alpha);
    if (coverToReach() == layer.model.get()) {
        coverToReach() = nullptr;
    }
    const bool skipped = isPaintingSkipped();
    const bool whole = parts == BodyParts::Whole;
    if (!skipped && whole) {
        runActionBeforePainting(*layer.model);
    }
    if (auto backdrop = backdropViewOf(*layer.model); backdrop && !skipped && whole) {
        drawBackdrop(*backdrop, *layer.model, shown, context, below);
    }
    if (const auto& background = shown.backgroundColor();
        background && background->alpha() > 0 && !skipped && whole) {
        context.setFillColor(*background);
        addBoundsPath(context, shown.bounds(), shown.cornerRadius());
        context.fillPath();
    }
    context.saveGState();
    if (shown.masksToBounds()) {
        addBoundsPath(context, shown.bounds(), shown.cornerRadius());
        context.clip();
    }
    if (!skipped) {
        drawContents(layer, context, alpha);
        drawHostedWindow(*layer.model, context, alpha);
    }
    const std::optional<VibrantBlend> vibrant = whole ? std::nullopt : vibrantBlendOf(layer);
    drawSublayers(layer, context, alpha, vibrant ? vibrant->layer.backdropSublayer().get() : nullptr);
    context.restoreGState();
    // Drawn after the sublayers, which may hold the cover.
    if (!isPaintingSkipped()) {
        drawBorder(shown, context);
    }
}

// How many of its own parts drawBody draws of the layer: its background,
// contents image, border and backdrop.
int countOfOwnParts(const ShownLayer& layer) {
    const TKLayer& shown = *layer.shown;
    int parts = 0;
    parts += shown.backgroundColor() && shown.backgroundColor()->alpha() > 0;
    parts += std::dynamic_pointer_cast<TKImage>(shown.contents()) != nullptr;
    parts += shown.borderWidth() > 0;
    parts += backdropViewOf(*layer.model) != nullptr;
    return parts;
}

// How many things the layer draws, counting up to two: group opacity
// changes the picture only where they overlap.
int countOfDrawnParts(const ShownLayer& layer) {
    int parts = countOfOwnParts(layer);
    for (const auto& sublayer : layer.model->sublayers()) {
        if (parts > 1) {
            break;
        }
        parts += !sublayer->isHidden();
    }
    return parts;
}

// The group's alpha, tinted and blurred, or the shadow path's shape.
std::shared_ptr<TKImage> shadowOfGroup(const TKLayer& shown, const Offscreen& group,
                                       const AffineTransform& toParent, const TKGraphicsContext& context) {
    std::optional<Offscreen> shadow = offscreenLike(context);
    if (!shadow) {
        return nullptr;
    }
    if (const auto& path = shown.shadowPath()) {
        shadow->context->concatCTM(toParent);
        shadow->context->setFillColor(TKColor(0, 1));
        shadow->context->addPath(*path);
        shadow->context->fillPath();
    } else {
        std::memcpy(shadow->pixels().data(), group.pixels().data(), group.pixels().byteCount());
    }
    TKPixelBuffer& pixels = shadow->pixels();
    TKPixelFilters::tintAlpha(pixels, shown.shadowColor() ? *shown.shadowColor() : TKColor(0, 1),
                              shown.shadowOpacity());
    TKPixelFilters::gaussianBlur(pixels, shown.shadowRadius() * context.scale(),
                                 TKPixelFilters::Edges::Transparent);
    return shadow->image();
}

// Blurs only the pixels under `part` (device pixels); the rest stays sharp.
// `reduction` times smaller on each side the part is blurred faster, and
// scaled up again over itself, as a backdrop's blur is. Answers the whole
// pixels it may have changed (null for none).
Rect blurPart(TKPixelBuffer& pixels, const Rect& part, double sigma, int reduction) {
    const int left = std::clamp(static_cast<int>(std::floor(part.minX())), 0, pixels.width());
    const int top = std::clamp(static_cast<int>(std::floor(part.minY())), 0, pixels.height());
    const int right = std::clamp(static_cast<int>(std::ceil(part.maxX())), 0, pixels.width());
    const int bottom = std::clamp(static_cast<int>(std::ceil(part.maxY())), 0, pixels.height());
    if (right <= left || bottom <= top) {
        return Rect::null();
    }
    const int width = right - left;
    const int height = bottom - top;
    const Rect written = Rect::make(left, top, width, height);
    if (reduction == 1) {
        TKPixelBuffer piece = TKPixelFilters::crop(pixels, left, top, width, height);
        TKPixelFilters::gaussianBlur(piece, sigma, TKPixelFilters::Edges::Transparent);
        TKPixelFilters::copyInto(piece, pixels, left, top);
        return written;
    }
    auto small = std::make_shared<TKPixelBuffer>(
        TKPixelFilters::shrunk(pixels, left, top, width, height, reduction, TKPixelFilters::ShrunkAlpha::Mean));
    TKPixelFilters::gaussianBlur(*small, sigma / reduction, TKPixelFilters::Edges::Transparent);
    const auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        small, 1.0 / reduction, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
    const auto grown = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {double(width), double(height)}, 1, TKBitmapColorModel::RGB, false);
    if (!grown) {
        return Rect::null();
    }
    grown->setBlendMode(TKBlendMode::Copy);
    grown->drawImageInRect(*image, Rect{{0, 0}, image->size()});
    TKPixelFilters::copyInto(grown->pixelBuffer(), pixels, left, top);
    return written;
}

// Whether a filter blurs (a blur of no radius, as a switcher's card has
// while it is not blurred, leaves every pixel as it is).
bool blurs(const TKLayerFilter& filter) {
    return !TKPixelFilters::colorMatrixOfFilter(filter).has_value() && filter.inputRadius() > 0;
}

// Whether any of the layer's filters changes a pixel.
bool filtersChangeAnything(const TKLayer& shown) {
    return std::ranges::any_of(shown.filters(), [](const auto& filter) {
        return TKPixelFilters::colorMatrixOfFilter(*filter).has_value() || blurs(*filter);
    });
}

// Whether a layer drawn as a group can draw nothing: one with no sublayers,
// mask, shadow or blur draws its contents within its bounds, so with empty
// bounds it draws nothing, and the picture the size of the context that its
// group would cost (cleared, filtered and composited) is not made.
bool groupDrawsNothing(const ShownLayer& layer) {
    const TKLayer& shown = *layer.shown;
    if (!shown.bounds().isEmpty() || !layer.model->sublayers().empty() || layer.model->mask() ||
        shown.shadowOpacity() > 0) {
        return false;
    }
    return std::ranges::none_of(shown.filters(), [](const auto& filter) { return blurs(*filter); });
}

// Device pixels in device points, at `scale` pixels a point.
Rect pointsOfPixels(const Rect& pixels, double scale) {
    return Rect::make(pixels.minX() / scale, pixels.minY() / scale, pixels.width() / scale,
                      pixels.height() / scale);
}

// Whether drawing a clear pixel in the blend mode leaves the pixel below as
// it is: in all but a copy (which clears it) and plus darker (which darkens
// it).
bool leavesBelowUnderClear(TKBlendMode mode) {
    return mode != TKBlendMode::Copy && mode != TKBlendMode::PlusDarker;
}

void drawGroup(const ShownLayer& layer, TKGraphicsContext& context, double alpha,
               const AffineTransform& toParent, TKBlendMode blendMode) {
    const TKLayer& shown = *layer.shown;
    if (groupDrawsNothing(layer)) {
        return;
    }
    std::optional<Offscreen> group = offscreenLike(context);
    if (!group) {
        return;
    }
    group->context->concatCTM(toParent);
    drawBody(layer, *group->context, 1, context);
    // Filters change the pixels themselves, past what the group's context
    // drew: a blur within its part, a colour matrix anywhere (none: the
    // whole picture may have changed).
    std::optional<Rect> changed = group->context->changedPixelBounds();
    for (const auto& filter : shown.filters()) {
        if (std::optional<TKColorMatrix> matrix = TKPixelFilters::colorMatrixOfFilter(*filter)) {
            TKPixelFilters::applyColorMatrix(group->pixels(), *matrix);
            changed.reset();
        } else if (!blurs(*filter)) {
            continue;
        } else {
            // A blur asked for at low quality is made smaller first.
            const double sigma = filter->inputRadius() * context.scale();
            const int reduction = filter->inputQuality() == kLowQuality ? blurReduction(sigma) : 1;
            TKPixelBuffer& pixels = group->pixels();
            const std::optional<Rect>& bounds = filter->inputBounds();
            const Rect written = blurPart(pixels,
                                          bounds ? group->context->ctm().applyToRect(*bounds)
                                                 : Rect::make(0, 0, pixels.width(), pixels.height()),
                                          sigma, reduction);
            if (changed) {
                changed = changed->unionWith(written);
            }
        }
    }
    std::shared_ptr<TKImage> mask;
    if (std::shared_ptr<TKLayer> maskLayer = layer.model->mask()) {
        std::optional<Offscreen> maskPicture = offscreenLike(context);
        if (!maskPicture) {
            return;
        }
        maskPicture->context->concatCTM(toParent);
        renderLayer(prepare(maskLayer), *maskPicture->context, 1, Placement::InSuperlayer);
        mask = maskPicture->image();
    }
    std::shared_ptr<TKImage> shadow =
        shown.shadowOpacity() > 0 ? shadowOfGroup(shown, *group, toParent, context) : nullptr;

    useDevicePoints(context);
    const Rect whole{{0, 0}, context.size()};
    if (mask) {
        context.clipToMask(whole, *mask);
    }
    context.setAlpha(alpha * shown.opacity());
    if (shadow) {
        context.drawImageInRect(*shadow,
                                whole.offsetBy(shown.shadowOffset().width, shown.shadowOffset().height));
    }
    context.setBlendMode(blendMode);
    // A group is composited pixel by pixel over all it covers, the whole
    // picture (a blend but the normal one, or the group's opacity, costs more
    // again); where the group is clear it leaves what lies below as it is, so
    // it is drawn only where it paints (a few icons fading as the screen
    // turns), and only those pixels are cleared for its surface's next use.
    // Only what the group's drawing may have changed is looked at.
    if (leavesBelowUnderClear(blendMode)) {
        const std::optional<Rect> painted = TKPixelFilters::paintedBounds(group->pixels(), changed);
        OffscreenSurfaces::shared().paintedOnlyWithin(*group->surface, painted.value_or(Rect::null()));
        if (!painted) {
            return;
        }
        context.clipToRect(pointsOfPixels(*painted, context.scale()));
    }
    context.drawImageInRect(*group->image(), whole);
}

// A vibrant layer: its shape drawn as one group, filled with what lies
// behind it (its background and backdrop sublayer, or else what is drawn
// under it already) blended with the settings' colour, composited with the
// layer's opacity. Its mask, filters and shadow are not drawn.
void drawVibrant(const ShownLayer& layer, const VibrantBlend& blend, TKGraphicsContext& context, double alpha,
                 const AffineTransform& toParent) {
    const TKLayer& shown = *layer.shown;
    std::optional<Offscreen> shape = offscreenLike(context);
    if (!shape) {
        return;
    }
    shape->context->concatCTM(toParent);
    drawBody(layer, *shape->context, 1, context, BodyParts::VibrantShape);
    // Only where the shape paints does the blend show (a label's lines, not
    // the screen the offscreen pictures span): it is made and drawn there.
    const std::optional<Rect> painted =
        TKPixelFilters::paintedBounds(shape->pixels(), shape->context->changedPixelBounds());
    if (!painted) {
        return;
    }
    const Rect paintedPoints = pointsOfPixels(*painted, context.scale());

    const std::shared_ptr<TKLayer> backdrop = blend.layer.backdropSublayer();
    const std::shared_ptr<const TKColor>& background = shown.backgroundColor();
    std::optional<Offscreen> behind;
    if (backdrop || (background && background->alpha() > 0)) {
        behind = offscreenLike(context);
        if (!behind) {
            return;
        }
        TKGraphicsContext& picture = *behind->context;
        picture.concatCTM(toParent);
        if (background) {
            picture.setFillColor(*background);
            addBoundsPath(picture, shown.bounds(), shown.cornerRadius());
            picture.fillPath();
        }
        if (backdrop) {
            picture.concatCTM(sublayersToLayer(shown));
            renderLayer(prepare(backdrop), picture, 1, Placement::InSuperlayer);
        }
        useDevicePoints(picture);
        picture.setBlendMode(blend.mode);
        picture.setFillColor(blend.color);
        picture.fillRect(paintedPoints);
    }

    useDevicePoints(context);
    const Rect whole{{0, 0}, context.size()};
    context.clipToRect(paintedPoints);
    context.clipToMask(whole, *shape->image());
    context.setAlpha(alpha * shown.opacity());
    if (behind) {
        context.drawImageInRect(*behind->image(), whole);
    } else {
        context.setBlendMode(blend.mode);
        context.setFillColor(blend.color);
        context.fillRect(whole);
    }
}

// From the user space under `ctm` (to device pixels) to the layer's: where it
// sits, or over the rectangle of the layer it is pinned to.
AffineTransform placementOf(const ShownLayer& layer, const AffineTransform& ctm, Placement placement) {
    const TKLayer& shown = *layer.shown;
    if (const std::shared_ptr<TKLayer> pin = layer.model->matchMoveLayer()) {
        const auto space = drawnSpaces().find(pin.get());
        const Rect bounds = shown.bounds();
        const Rect target = layer.model->matchMoveRect();
        if (space != drawnSpaces().end() && bounds.size.width > 0 && bounds.size.height > 0 &&
            ctm.isInvertible()) {
            const AffineTransform boundsToTarget =
                AffineTransform::makeTranslation(-bounds.minX(), -bounds.minY())
                    .concat(AffineTransform::makeScale(target.size.width / bounds.size.width,
                                                       target.size.height / bounds.size.height))
                    .concat(AffineTransform::makeTranslation(target.minX(), target.minY()));
            return boundsToTarget.concat(space->second).concat(ctm.invert());
        }
    }
    return placement == Placement::InSuperlayer
               ? shown.geometry().transformToSuperview()
               : AffineTransform::makeTranslation(-shown.bounds().minX(), -shown.bounds().minY());
}

bool isDrawnAsGroup(const ShownLayer& layer) {
    const TKLayer& shown = *layer.shown;
    const bool groupOpacity =
        shown.opacity() < 1 && shown.allowsGroupOpacity() && countOfDrawnParts(layer) > 1;
    return groupOpacity || layer.model->mask() || filtersChangeAnything(shown) || shown.shadowOpacity() > 0 ||
           blendModeOfCompositingFilter(shown.compositingFilter()) != TKBlendMode::Normal ||
           vibrantBlendOf(layer).has_value();
}

void renderLayer(const ShownLayer& layer, TKGraphicsContext& context, double alpha, Placement placement) {
    const TKLayer& shown = *layer.shown;
    if (shown.isHidden() || shown.opacity() <= 0 || alpha <= 0) {
        return;
    }
    const AffineTransform toParent = placementOf(layer, context.ctm(), placement);
    drawnSpaces()[layer.model.get()] = toParent.concat(context.ctm());
    if (paintsNothingRedrawn(*layer.model)) {
        return;
    }
    context.saveGState();
    // A group before the cover is painted over whole; the cover is never in one.
    if (isDrawnAsGroup(layer) && !isPaintingSkipped()) {
        if (const std::optional<VibrantBlend> vibrant = vibrantBlendOf(layer)) {
            drawVibrant(layer, *vibrant, context, alpha, toParent);
        } else {
            drawGroup(layer, context, alpha, toParent,
                      blendModeOfCompositingFilter(shown.compositingFilter()));
        }
    } else {
        context.concatCTM(toParent);
        drawBody(layer, context, alpha * shown.opacity(), context);
    }
    context.restoreGState();
}

// A window's frame is in the space of the scene it is shown on, which starts
// at the scene's origin on the screen.
AffineTransform sceneToScreen(const TKWindow& window) {
    const Point origin = window._sceneOrigin();
    return AffineTransform::makeTranslation(origin.x, origin.y);
}

// What one layer drew into a picture of the screen: enough to tell, at the
// next picture, whether its pixels may have changed.
struct DrawnLayer {
    const TKLayer* layer = nullptr;
    // Its drawing stamp; 0 for a layer with animations, which may show
    // something else at every picture.
    std::uint64_t stamp = 0;
    // The layer it is drawn in (the layer host, for a window one shows; none
    // for a window of the screen), and the one drawn just before it there.
    const TKLayer* superlayer = nullptr;
    const TKLayer* previous = nullptr;
    AffineTransform toDevice;
    double alpha = 1;
    // Whole device pixels: what the clips above it leave, what it paints
    // itself (with a pixel around for antialiasing), and for a backdrop what
    // it reads of the picture below it (null for any other layer).
    Rect clip;
    Rect box;
    Rect reads = Rect::null();
    // The nearest layer drawn as a group that it is drawn in, by its index
    // among the picture's layers.
    std::optional<std::size_t> group;
    // Drawn in (or as) a group whose blur or shadow reaches past what is drawn.
    bool spreads = false;
    // It paints nothing of its own, only its sublayers (FrameSurvey::holdsOthersOnly).
    bool holdsOthersOnly = false;
    // What it and all drawn in it paint (not compared: it follows from the rest).
    Rect reach = Rect::null();

    // Whether it sits where it sat among the layers drawn: what its tree paints
    // is drawn over and under the same ones.
    bool sitsAsBefore(const DrawnLayer& before) const {
        return superlayer == before.superlayer && previous == before.previous;
    }

    bool drawsAsBefore(const DrawnLayer& before) const {
        if (!sitsAsBefore(before) || holdsOthersOnly != before.holdsOthersOnly) {
            return false;
        }
        // Whatever else changed of a layer that paints nothing itself (where
        // it is, its opacity, its clip, its group) its sublayers record.
        return holdsOthersOnly ||
               (stamp != 0 && stamp == before.stamp && toDevice == before.toDevice && alpha == before.alpha &&
                clip == before.clip && box == before.box && reads == before.reads && spreads == before.spreads &&
                group.has_value() == before.group.has_value());
    }
};

// The whole device pixels a rectangle of user space touches, and one more
// around them.
Rect pixelsAround(const AffineTransform& toDevice, const Rect& rect) {
    return toDevice.applyToRect(rect).integral().insetBy(-1, -1);
}

// Walks the screen's windows in the order they are drawn, as the drawing
// will, before anything is painted: records what each layer draws
// (DrawnLayer), and finds the cover, the last layer that alone paints every
// pixel of `target` (device pixels) opaquely: a layer at full opacity under
// ancestors at full opacity, none drawn as a group or pinned to a layer not
// drawn yet, whose opaque background or opaque contents image covers the
// target within every clip above it (a layer pinned to one drawn before it,
// as the wallpaper's blurred copy is pinned to its window, is placed where
// the pin puts it). The cover is not looked for in a layer host or a mask.
class FrameSurvey {
public:
    FrameSurvey(const Rect& target, double scale) : _target(target), _scale(scale) {}

    // `root` drawn where it sits, at `scale` device pixels a point, after `previous`.
    void surveyWindow(const std::shared_ptr<TKWindow>& window, const TKLayer* previous) {
        const Around around{_target, _target, true, 1, std::nullopt, false, nullptr};
        visit(prepare(window->layer()), sceneToScreen(*window).concat(pointsToPixels(_scale)),
              Placement::InSuperlayer, around, previous);
    }
    const TKLayer* cover() const { return _cover; }
    std::vector<DrawnLayer>& layers() { return _layers; }

private:
    // What a layer's superlayer passes on to it.
    struct Around {
        Rect clip;
        // The clip while it is a rectangle (none once it is not), for the cover.
        std::optional<Rect> coverClip;
        bool coverable;
        double alpha;
        std::optional<std::size_t> group;
        bool spreads;
        const TKLayer* superlayer;
    };

    // What the layer's tree paints.
    Rect visit(const ShownLayer& layer, const AffineTransform& ctm, Placement placement, const Around& around,
               const TKLayer* previous) {
        const TKLayer& shown = *layer.shown;
        const double alpha = around.alpha * shown.opacity();
        if (shown.isHidden() || shown.opacity() <= 0 || alpha <= 0) {
            return Rect::null();
        }
        const AffineTransform toDevice = placementOf(layer, ctm, placement).concat(ctm);
        drawnSpaces()[layer.model.get()] = toDevice;
        const bool group = isDrawnAsGroup(layer);
        const bool spreads =
            around.spreads || (group && (shown.shadowOpacity() > 0 ||
                                         std::ranges::any_of(shown.filters(), [](const auto& filter) {
                                             return blurs(*filter);
                                         })));
        const std::size_t index = _layers.size();
        const bool holdsOthers = !group && holdsOthersOnly(layer);
        _layers.push_back(DrawnLayer{layer.model.get(), layer.model->_hasAnimations() ? 0 : layer.model->_drawingStamp(),
                                     around.superlayer, previous, toDevice, alpha, around.clip,
                                     holdsOthers ? Rect::null() : ownPixels(layer, toDevice).intersection(around.clip),
                                     backdropReads(layer, toDevice), around.group, spreads, holdsOthers});

        Around inside{around.clip, around.coverClip, around.coverable, alpha,
                      group ? std::optional(index) : around.group, spreads, layer.model.get()};
        if (shown.masksToBounds()) {
            inside.clip = around.clip.intersection(pixelsAround(toDevice, shown.bounds()));
        }
        inside.coverable = inside.coverable && shown.opacity() >= 1 && !isPinnedWhereUnknown(*layer.model) && !group;
        if (inside.coverable) {
            searchCover(layer, toDevice, inside);
        }
        Rect reach = _layers[index].box;
        withHostedWindow(*layer.model, [&](const std::shared_ptr<TKWindow>& window) {
            Around hosted = inside;
            hosted.coverable = false;
            reach = reach.unionWith(visit(prepare(window->layer()), toDevice, Placement::InBounds, hosted, nullptr));
        });
        const bool perspective = hasPerspective(shown);
        const AffineTransform sublayersToDevice = sublayersToLayer(shown).concat(toDevice);
        const TKLayer* before = nullptr;
        for (const ShownLayer& sublayer : sublayersInDrawingOrder(layer)) {
            const std::optional<AffineTransform> toLayer =
                perspective ? sublayerToLayer(shown, *sublayer.shown) : std::nullopt;
            if (perspective && !toLayer) {
                continue;
            }
            reach = reach.unionWith(visit(sublayer, perspective ? toLayer->concat(toDevice) : sublayersToDevice,
                                          Placement::InSuperlayer, inside, before));
            before = sublayer.model.get();
        }
        if (const std::shared_ptr<TKLayer> mask = layer.model->mask(); mask && group) {
            Around masking = inside;
            masking.clip = around.clip;
            masking.coverable = false;
            visit(prepare(mask), toDevice, Placement::InSuperlayer, masking, nullptr);
        }
        _layers[index].reach = reach;
        return reach;
    }

    // What the layer paints itself: its bounds, and its contents where they
    // reach past them unclipped (the old contents too while a transition runs).
    static Rect ownPixels(const ShownLayer& layer, const AffineTransform& toDevice) {
        const TKLayer& shown = *layer.shown;
        Rect own = shown.bounds();
        if (!shown.masksToBounds()) {
            const auto transition = contentsTransitionOf(layer);
            for (const auto& contents : {shown.contents(), transition ? transition->fromContents() : nullptr}) {
                if (const std::optional<ContentsPlacement> placed = contentsPlacementOf(shown, contents)) {
                    own = own.unionWith(placed->destination);
                }
            }
        }
        return pixelsAround(toDevice, own);
    }

    // Whether a layer not drawn as a group paints none of its own parts, only
    // its sublayers or a hosted window (whose layers are surveyed in their own
    // right): a page, a scroll view's content. Moving such a layer redraws
    // what its sublayers paint, not all of its bounds. A layer that clips with
    // rounded corners changes their pixels by its corners too, and one with an
    // action before painting may gain parts from it: both paint their bounds.
    static bool holdsOthersOnly(const ShownLayer& layer) {
        const TKLayer& shown = *layer.shown;
        return countOfOwnParts(layer) == 0 && !shown.contents() && !contentsTransitionOf(layer) &&
               !(shown.masksToBounds() && shown.cornerRadius() > 0) &&
               !actionsBeforePainting().contains(layer.model.get());
    }

    // A backdrop's pixels below it that its blur reads, as drawBackdrop reads them.
    Rect backdropReads(const ShownLayer& layer, const AffineTransform& toDevice) const {
        const std::shared_ptr<TKBackdropView> backdrop = backdropViewOf(*layer.model);
        if (!backdrop) {
            return Rect::null();
        }
        return backdropSource(toDevice.applyToRect(layer.shown->bounds()), backdrop->blurRadius() * _scale,
                              _target.size);
    }

    // Whether the layer covers the target; narrows the cover's clip for its sublayers.
    void searchCover(const ShownLayer& layer, const AffineTransform& toDevice, Around& inside) {
        const TKLayer& shown = *layer.shown;
        const bool upright = keepsRectanglesUpright(toDevice);
        if (upright && inside.coverClip && inside.coverClip->containsRect(_target)) {
            if (const auto& background = shown.backgroundColor();
                background && background->alpha() >= 1 && shown.cornerRadius() <= 0 &&
                toDevice.applyToRect(shown.bounds()).containsRect(_target)) {
                _cover = layer.model.get();
            }
        }
        if (shown.masksToBounds()) {
            inside.coverClip = upright && shown.cornerRadius() <= 0 && inside.coverClip
                                   ? std::optional(inside.coverClip->intersection(toDevice.applyToRect(shown.bounds())))
                                   : std::nullopt;
        }
        if (upright && inside.coverClip && inside.coverClip->containsRect(_target) &&
            coversWithContents(layer, toDevice)) {
            _cover = layer.model.get();
        }
        inside.coverable = shown.sublayerTransform().isAffine();
    }

    // An opaque image drawn as it is (no contents transition, the whole image)
    // whose destination covers the target.
    bool coversWithContents(const ShownLayer& layer, const AffineTransform& toDevice) const {
        const TKLayer& shown = *layer.shown;
        const std::optional<ContentsPlacement> placed = contentsPlacementOf(shown, shown.contents());
        if (!placed || placed->image->alphaInfo() != TKImageAlphaInfo::None ||
            shown.contentsRect() != Rect::make(0, 0, 1, 1) || layer.model->animationForKey("contents")) {
            return false;
        }
        return toDevice.applyToRect(placed->destination).containsRect(_target);
    }

    Rect _target;
    double _scale;
    const TKLayer* _cover = nullptr;
    std::vector<DrawnLayer> _layers;
};

// Rectangles of whole device pixels, merged where they overlap.
class PixelRegion {
public:
    void add(Rect rect) {
        if (rect.isEmpty()) {
            return;
        }
        for (auto it = _rects.begin(); it != _rects.end();) {
            if (it->intersects(rect)) {
                rect = rect.unionWith(*it);
                _rects.erase(it);
                it = _rects.begin();
            } else {
                ++it;
            }
        }
        _rects.push_back(rect);
        if (_rects.size() > kMostRects) {
            Rect all = Rect::null();
            for (const Rect& each : _rects) {
                all = all.unionWith(each);
            }
            _rects = {all};
        }
    }
    bool intersects(const Rect& rect) const {
        return std::ranges::any_of(_rects, [&](const Rect& each) { return each.intersects(rect); });
    }
    bool contains(const Rect& rect) const {
        return std::ranges::any_of(_rects, [&](const Rect& each) { return each.containsRect(rect); });
    }
    std::vector<Rect>& rects() { return _rects; }

private:
    // Enough for the icons and labels of a full page, each where it was and
    // where it is, kept apart: a page scrolled redraws only those.
    static constexpr std::size_t kMostRects = 64;
    std::vector<Rect> _rects;
};

// Each layer's index in a picture; none when a layer was drawn twice.
std::optional<std::unordered_map<const TKLayer*, std::size_t>> indexOfLayers(const std::vector<DrawnLayer>& layers) {
    std::unordered_map<const TKLayer*, std::size_t> indexes;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (!indexes.emplace(layers[index].layer, index).second) {
            return std::nullopt;
        }
    }
    return indexes;
}

// How the layers of a picture differ from those of the picture before: for
// each layer now, its record then (none for one that came) and whether it may
// draw other pixels; and the layers of then that are gone. None when a layer
// was drawn twice in either.
struct LayerChanges {
    std::vector<const DrawnLayer*> old;
    std::vector<bool> changed;
    std::vector<const DrawnLayer*> gone;
};

std::optional<LayerChanges> layerChanges(const std::vector<DrawnLayer>& before, const std::vector<DrawnLayer>& now) {
    const auto beforeIndex = indexOfLayers(before);
    if (!beforeIndex || !indexOfLayers(now)) {
        return std::nullopt;
    }
    LayerChanges changes{std::vector<const DrawnLayer*>(now.size(), nullptr), std::vector<bool>(now.size(), false), {}};
    std::vector<bool> seen(before.size(), false);
    for (std::size_t index = 0; index < now.size(); ++index) {
        const DrawnLayer& layer = now[index];
        const auto found = beforeIndex->find(layer.layer);
        const DrawnLayer* old = found != beforeIndex->end() ? &before[found->second] : nullptr;
        changes.old[index] = old;
        changes.changed[index] =
            !old || !layer.drawsAsBefore(*old) ||
            (layer.group && (changes.changed[*layer.group] || before[*old->group].layer != now[*layer.group].layer));
        if (old) {
            seen[found->second] = true;
        }
    }
    for (std::size_t index = 0; index < before.size(); ++index) {
        if (!seen[index]) {
            changes.gone.push_back(&before[index]);
        }
    }
    return changes;
}

// The device pixels of `target` that may differ between the picture before
// and that of `now`, whose layers differ by `changes`: where each layer that
// changed (or whose group did, or that came or went) drew before and draws
// now, and then all that a backdrop reads where it shows any of those. None
// when that cannot be told (a change under a blur or a shadow) or it is all
// of it.
std::optional<std::vector<Rect>> changedPixels(const std::vector<DrawnLayer>& now, const LayerChanges& changes,
                                               const Rect& target) {
    PixelRegion region;
    for (std::size_t index = 0; index < now.size(); ++index) {
        if (!changes.changed[index]) {
            continue;
        }
        const DrawnLayer& layer = now[index];
        const DrawnLayer* old = changes.old[index];
        if (layer.spreads || (old && old->spreads)) {
            return std::nullopt;
        }
        region.add(layer.box);
        if (old) {
            region.add(old->box);
            // Moved among the others (brought to the front, put into another
            // layer), all its tree paints now lies over or under other
            // pixels, also where its sublayers reach past its box.
            if (!layer.sitsAsBefore(*old)) {
                region.add(layer.reach);
                region.add(old->reach);
            }
        }
    }
    for (const DrawnLayer* gone : changes.gone) {
        if (gone->spreads) {
            return std::nullopt;
        }
        region.add(gone->box);
    }
    // A backdrop redrawn reads its pixels below as redrawn too.
    for (bool grew = true; grew;) {
        grew = false;
        for (const DrawnLayer& layer : now) {
            if (!layer.reads.isNull() && region.intersects(layer.reads) && !region.contains(layer.reads)) {
                region.add(layer.reads);
                grew = true;
            }
        }
    }
    if (region.contains(target)) {
        return std::nullopt;
    }
    return std::move(region.rects());
}

// For each backdrop of `now`, its number below: the one it had in the
// picture before while no layer drawn before it changed, came or went
// (`changes`), a new one otherwise. None for any when a layer was drawn twice.
BelowNumbers belowNumbers(const std::vector<DrawnLayer>& now, const std::optional<LayerChanges>& changes,
                          const BelowNumbers& before) {
    static std::uint64_t lastNumber = 0;
    BelowNumbers numbers;
    if (!changes) {
        return numbers;
    }
    bool changedBelow = !changes->gone.empty();
    for (std::size_t index = 0; index < now.size(); ++index) {
        if (!now[index].reads.isNull()) {
            const auto kept = before.find(now[index].layer);
            numbers.emplace(now[index].layer, !changedBelow && kept != before.end() ? kept->second : ++lastNumber);
        }
        changedBelow = changedBelow || changes->changed[index];
    }
    return numbers;
}

// The numbers below of the backdrops of `now` that moved over what stays:
// under the number they had in the picture before (`before`), they read
// elsewhere, and no blur of all that lies below was asked for them yet.
NumbersBelow movingOverWhatStays(const std::vector<DrawnLayer>& now, const std::optional<LayerChanges>& changes,
                                 const BelowNumbers& numbers, const BelowNumbers& before) {
    NumbersBelow moving;
    if (!changes) {
        return moving;
    }
    for (std::size_t index = 0; index < now.size(); ++index) {
        const DrawnLayer* old = changes->old[index];
        const auto number = numbers.find(now[index].layer);
        if (!old || number == numbers.end() || old->reads == now[index].reads) {
            continue;
        }
        const auto kept = before.find(now[index].layer);
        if (kept != before.end() && kept->second == number->second &&
            !BackdropBlurs::shared().wholeAskedFor(number->second)) {
            moving.insert(number->second);
        }
    }
    return moving;
}

// The last picture of a screen made for TKRenderer::surfaceWithScreenScale
// and what its layers drew, for the next one to redraw only what changed.
struct KeptPicture {
    std::weak_ptr<TKScreen> screen;
    double scale = 0;
    std::shared_ptr<TKPixelSurface> surface;
    std::vector<DrawnLayer> layers;
    BelowNumbers below;
};

// The screen's kept picture (one for each screen drawn, a display of its own
// each); those of screens gone are let go.
KeptPicture& keptPictureOf(const std::shared_ptr<TKScreen>& screen) {
    static std::map<const TKScreen*, KeptPicture> pictures;
    const auto forgetBelow = [](const KeptPicture& picture) {
        for (const auto& [layer, number] : picture.below) {
            BackdropBlurs::shared().forget(number);
        }
    };
    std::erase_if(pictures, [&](const auto& entry) {
        if (!entry.second.screen.expired()) {
            return false;
        }
        forgetBelow(entry.second);
        return true;
    });
    KeptPicture& picture = pictures[screen.get()];
    if (picture.screen.lock() != screen) {
        forgetBelow(picture);
        picture = KeptPicture{screen, 0, nullptr, {}, {}};
    }
    return picture;
}

// The pixels of a picture `size` points large at `scale` device pixels a point.
Size pixelSizeOf(const Size& size, double scale) {
    return {std::ceil(size.width * scale), std::ceil(size.height * scale)};
}

// A picture drawn by `draw`; when `drawPaintsEveryPixel`, its pixels are not
// cleared first.
std::shared_ptr<TKPixelSurface> surfaceOfSizeScale(const Size& size, double scale,
                                                   const std::function<void(TKGraphicsContext&)>& draw,
                                                   bool drawPaintsEveryPixel = false) {
    KS_PARAMETER_ASSERT(std::isfinite(scale) && scale > 0);
    const Size pixels = pixelSizeOf(size, scale);
    if (!TKPixelBuffer::isValidPixelSize(std::int64_t(pixels.width), std::int64_t(pixels.height))) {
        rendererLog().error("Refusing to render a picture of %f x %f pixels", pixels.width, pixels.height);
        return nullptr;
    }
    std::shared_ptr<TKPixelSurface> surface =
        drawPaintsEveryPixel ? TKPixelSurface::unpaintedSurfaceWithPixelSize(int(pixels.width), int(pixels.height))
                             : TKPixelSurface::surfaceWithPixelSize(int(pixels.width), int(pixels.height));
    if (!surface) {
        return nullptr;
    }
    auto context = TKGraphicsContext::contextWithPixelSurfaceScale(surface, scale);
    draw(*context);
    context->pixelBuffer();
    return surface;
}

// The picture kept for the screen at that scale redrawn within `region`
// (device pixels), from the bottom up; nullptr when it cannot be drawn in
// place, being held by someone else or of another screen, scale or size.
std::shared_ptr<TKPixelSurface> keptPictureRedrawn(const KeptPicture& kept, const std::shared_ptr<TKScreen>& screen,
                                                   double scale, const Size& size, bool covered,
                                                   const std::optional<std::vector<Rect>>& region,
                                                   const std::vector<DrawnLayer>& layers,
                                                   const std::function<void(TKGraphicsContext&)>& draw) {
    const Size pixels = pixelSizeOf(size, scale);
    if (!region || !kept.surface || kept.surface.use_count() > 1 || kept.screen.lock() != screen ||
        kept.scale != scale || kept.surface->width() != pixels.width || kept.surface->height() != pixels.height) {
        return nullptr;
    }
    if (region->empty()) {
        return kept.surface;
    }
    Redrawing redrawing{*region, {}};
    for (const DrawnLayer& layer : layers) {
        redrawing.reaches.emplace(layer.layer, layer.reach);
    }
    const RedrawScope scope(&redrawing);
    auto context = TKGraphicsContext::contextWithPixelSurfaceScale(kept.surface, scale);
    context->limitDrawingToDevicePixels(*region);
    if (!covered) {
        context->setBlendMode(TKBlendMode::Copy);
        context->setFillColor(TKColor(0, 0));
        context->fillRect(Rect{{0, 0}, size});
        context->setBlendMode(TKBlendMode::Normal);
    }
    draw(*context);
    context->pixelBuffer();
    return kept.surface;
}

// The picture of the screen's windows. When `keep`, it is kept with what its
// layers drew, and the next such picture redraws only what changed since.
std::shared_ptr<TKPixelSurface> surfaceOfWindows(const std::shared_ptr<TKScreen>& screen,
                                                 std::optional<TKWindowLevel> highestLevel, double scale,
                                                 const std::vector<std::shared_ptr<TKWindow>>& excluded = {},
                                                 bool keep = false) {
    const PictureScope picture;
    const std::shared_ptr<TKScreen> target = screen ? screen : TKScreen::mainScreen();
    const std::vector<std::shared_ptr<TKWindow>> windows = TKWindowList::sharedInstance()->windowsOnScreen(target);
    // A window that a layer host shows is seen there, not again in its own place.
    std::set<std::uint32_t> hosted;
    for (const auto& window : windows) {
        collectHostedContexts(window->layer(), window->_contextId(), hosted);
    }
    std::vector<std::shared_ptr<TKWindow>> drawn;
    for (const auto& window : windows) {
        if (std::ranges::find(excluded, window) == excluded.end() && !hosted.contains(window->_contextId()) &&
            (!highestLevel || window->windowLevel() <= *highestLevel)) {
            drawn.push_back(window);
        }
    }
    const Size size = target->bounds().size;
    const Rect pixels{{0, 0}, pixelSizeOf(size, scale)};
    const auto eachWindow = [&](const std::function<void(const std::shared_ptr<TKWindow>&)>& each) {
        screenBeingDrawn() = target;
        for (const auto& window : drawn) {
            hostedContextsBeingDrawn().insert(window->_contextId());
            each(window);
            hostedContextsBeingDrawn().erase(window->_contextId());
        }
        screenBeingDrawn().reset();
    };
    // The survey finds where each layer is drawn, so a layer not drawn again
    // (not redrawn, or past a layer not redrawn) still pins others.
    const auto surveyed = [&] {
        FrameSurvey survey(pixels, scale);
        drawnSpaces().clear();
        const TKLayer* previous = nullptr;
        eachWindow([&](const std::shared_ptr<TKWindow>& window) {
            survey.surveyWindow(window, previous);
            previous = window->layer().get();
        });
        return survey;
    };
    FrameSurvey survey = surveyed();
    const TKLayer* cover = survey.cover();
    BelowNumbers below;
    NumbersBelow blurredWhole;
    const auto draw = [&](TKGraphicsContext& context) {
        const CoverScope scope(cover);
        const BelowScope belowScope(keep ? &below : nullptr, &blurredWhole);
        eachWindow([&](const std::shared_ptr<TKWindow>& window) {
            context.saveGState();
            context.concatCTM(sceneToScreen(*window));
            renderLayer(prepare(window->layer()), context, 1, Placement::InSuperlayer);
            context.restoreGState();
        });
    };
    const RedrawScope whole(nullptr);
    if (!keep) {
        return surfaceOfSizeScale(size, scale, draw, cover != nullptr);
    }
    KeptPicture& kept = keptPictureOf(target);
    // An action run before a layer was painted may have changed the layers
    // after they were surveyed (a label added as its icon is first painted):
    // what was drawn is surveyed again and drawn again where it differs, so
    // that the next picture knows where each of them lies.
    constexpr int kMostDrawings = 4;
    for (int drawing = 1;; ++drawing) {
        const std::uint64_t actionsRun = actionsRunBeforePainting();
        const std::optional<LayerChanges> changes = layerChanges(kept.layers, survey.layers());
        std::optional<std::vector<Rect>> region =
            changes ? changedPixels(survey.layers(), *changes, pixels) : std::nullopt;
        below = belowNumbers(survey.layers(), changes, kept.below);
        // A backdrop that starts to move over what stays has all that lies
        // below it blurred once, from this picture drawn whole.
        blurredWhole = movingOverWhatStays(survey.layers(), changes, below, kept.below);
        for (const std::uint64_t number : blurredWhole) {
            BackdropBlurs::shared().askWholeFor(number);
        }
        if (!blurredWhole.empty() && region) {
            region = std::vector{pixels};
        }
        std::shared_ptr<TKPixelSurface> surface =
            keptPictureRedrawn(kept, target, scale, size, cover != nullptr, region, survey.layers(), draw);
        if (!surface) {
            surface = surfaceOfSizeScale(size, scale, draw, cover != nullptr);
        }
        for (const auto& [layer, number] : kept.below) {
            if (std::ranges::none_of(below, [&](const auto& now) { return now.second == number; })) {
                BackdropBlurs::shared().forget(number);
            }
        }
        kept = KeptPicture{target, scale, std::move(surface), std::move(survey.layers()), std::move(below)};
        if (!kept.surface || actionsRunBeforePainting() == actionsRun) {
            break;
        }
        if (drawing == kMostDrawings) {
            // Still changing as it is painted: the next picture is drawn whole.
            return std::exchange(kept.surface, nullptr);
        }
        survey = surveyed();
        cover = survey.cover();
    }
    return kept.surface;
}

} // namespace

std::shared_ptr<TKPixelSurface> TKRenderer::surfaceWithScreenScale(const std::shared_ptr<TKScreen>& screen,
                                                                   double scale) {
    return surfaceOfWindows(screen, std::nullopt, scale, {}, true);
}

std::shared_ptr<TKPixelSurface>
TKRenderer::surfaceWithWindowsOfScreenAtOrBelowLevelScale(const std::shared_ptr<TKScreen>& screen,
                                                          TKWindowLevel level, double scale) {
    return surfaceOfWindows(screen, level, scale);
}

std::shared_ptr<TKPixelSurface>
TKRenderer::surfaceWithScreenExcludingWindowsScale(const std::shared_ptr<TKScreen>& screen,
                                                   const std::vector<std::shared_ptr<TKWindow>>& excluded,
                                                   double scale) {
    return surfaceOfWindows(screen, std::nullopt, scale, excluded);
}

std::shared_ptr<TKPixelSurface> TKRenderer::surfaceWithWindowScale(const std::shared_ptr<TKWindow>& window,
                                                                   double scale) {
    KS_PARAMETER_ASSERT(window != nullptr);
    return surfaceWithLayerScale(window->layer(), scale);
}

std::shared_ptr<TKPixelSurface> TKRenderer::surfaceWithLayerScale(const std::shared_ptr<TKLayer>& layer,
                                                                  double scale) {
    KS_PARAMETER_ASSERT(layer != nullptr);
    const PictureScope picture;
    return surfaceOfSizeScale(layer->bounds().size, scale, [&](TKGraphicsContext& context) {
        const CoverScope scope(nullptr);
        const RedrawScope whole(nullptr);
        const BelowScope unknown(nullptr);
        drawnSpaces().clear();
        renderLayer(prepare(layer), context, 1, Placement::InBounds);
    });
}

void TKRenderer::renderLayerInContext(const std::shared_ptr<TKLayer>& layer, TKGraphicsContext& context) {
    KS_PARAMETER_ASSERT(layer != nullptr);
    const PictureScope picture;
    const CoverScope scope(nullptr);
    const RedrawScope whole(nullptr);
    const BelowScope unknown(nullptr);
    drawnSpaces().clear();
    renderLayer(prepare(layer), context, 1, Placement::InSuperlayer);
}

void TKRenderer::performBeforeLayerIsPainted(const TKLayer& layer, std::function<void()> action) {
    KS_PARAMETER_ASSERT(action != nullptr);
    actionsBeforePainting()[&layer] = std::move(action);
}

void TKRenderer::cancelActionBeforeLayerIsPainted(const TKLayer& layer) {
    actionsBeforePainting().erase(&layer);
}

void TKRenderer::letGoOfSpareSurfaces() {
    OffscreenSurfaces::shared().letGoOfFreeOnes();
    ScaledCopies::shared().clear();
    TKResampledImages::letGoOfAll();
}

std::size_t TKRendererTestApi::occludedDrawingCount() {
    return occludedDrawings();
}

std::size_t TKRendererTestApi::scaledCopyCount() {
    return ScaledCopies::shared().count();
}

std::size_t TKRenderer::_keptSurfaceCount() {
    return OffscreenSurfaces::shared().count();
}

std::size_t TKRenderer::_wholeBackdropBlurCount() {
    return BackdropBlurs::shared().wholeBlurCount();
}

bool TKRenderer::writePNG(const TKPixelBuffer& pixels, const std::string& path, FileManager::Sync sync) {
    // A picture with no translucent pixel (a screen, nearly always) loses
    // nothing written without alpha, a quarter fewer bytes to compress.
    auto encoded = PNGCodec::encode(pixels, !PNGCodec::isOpaque(pixels));
    if (const auto* reason = std::get_if<std::string>(&encoded)) {
        rendererLog().error("Could not encode the picture for %s: %s", path, *reason);
        return false;
    }
    if (std::optional<std::string> error = FileManager::writeAtomically(path, std::get<PNGCodec::Bytes>(encoded), sync)) {
        rendererLog().error("Could not write the picture to %s: %s", path, *error);
        return false;
    }
    return true;
}
