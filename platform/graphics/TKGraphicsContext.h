#pragma once

#include "foundation/Object.h"
#include "graphics/AffineTransform.h"
#include "graphics/Geometry.h"
#include "graphics/TKBlendMode.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelBuffer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TKBezierPath;
class TKGradient;
class TKImage;
class TKMemoryPool;
class TKPixelSurface;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

enum class TKPathFillRule { NonZero = 0, EvenOdd = 1 };
enum class TKLineCap { Butt = 0, Round = 1, Square = 2 };
enum class TKLineJoin { Miter = 0, Round = 1, Bevel = 2 };
// What a bitmap context holds: greys (every colour drawn into it becomes its
// grey level, TKColor::white) or full colour.
enum class TKBitmapColorModel { Gray = 0, RGB = 1 };

// A drawing context over pixels, drawn with cairo. User space is in points
// with the origin at the top left and y growing downwards; the context's
// scale maps points to pixels, so the same drawing at scale 2 has twice the
// pixels on each side.
//
// The graphics state (saved and restored as a stack) holds the transform
// (CTM), the clip and mask, the fill and stroke colours, the line settings,
// the alpha and the blend mode. The current path is not part of it: it is
// built with the path calls and used up by fillPath, strokePath and clip.
//
// Every drawing operation composites its source (a colour, a gradient, an
// image) through the shape it draws, the clip, the mask, the alpha and the
// blend mode. Cairo provides every blend mode except plus-darker, which the
// context computes itself on the pixels (TKBlendMode describes them all).
class TKGraphicsContext final : public Object {
public:
    // A context of `size` points at `scale` (pixels per point; the pixel size
    // is rounded up). An opaque context starts black and gives images without
    // alpha; the others start transparent. nullptr (logged) when the size or
    // scale make no pixels, or more than a TKPixelBuffer may hold.
    static std::shared_ptr<TKGraphicsContext>
    bitmapContextWithSizeScaleColorModelOpaque(const Size& size, double scale, TKBitmapColorModel model,
                                               bool opaque);
    // The same in a slot of `pool`; nullptr (logged) also when the pixels do
    // not fit a slot. The slot goes back to the pool with the last holder of
    // the pixels (the context, or an image drawn with it below).
    static std::shared_ptr<TKGraphicsContext>
    bitmapContextWithSizeScaleColorModelOpaqueMemoryPool(const Size& size, double scale,
                                                         TKBitmapColorModel model, bool opaque,
                                                         const std::shared_ptr<TKMemoryPool>& pool);
    // The bytes the pixels of a bitmap context of `size` points at `scale`
    // take, whatever the colour model (every pixel is stored in four bytes);
    // 0 for a size no context is made for.
    static std::size_t bytesNeededForSizeScale(const Size& size, double scale);
    // Draws an image with `drawing` into a new bitmap context, from a slot
    // of `pool` when one is given; the image keeps the context's pixels
    // (and slot) without a copy. nullptr as the contexts above.
    static std::shared_ptr<TKImage>
    imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        const Size& size, double scale, TKBitmapColorModel model, bool opaque,
        const std::shared_ptr<TKMemoryPool>& pool, const std::function<void(TKGraphicsContext& context)>& drawing);
    // A context that draws into the surface's bytes, at `scale` (its size in
    // points is the pixel size over the scale). Requires a surface and a
    // positive, finite scale.
    static std::shared_ptr<TKGraphicsContext>
    contextWithPixelSurfaceScale(std::shared_ptr<TKPixelSurface> surface, double scale);

    ~TKGraphicsContext() override;
    TKGraphicsContext(const TKGraphicsContext&) = delete;
    TKGraphicsContext& operator=(const TKGraphicsContext&) = delete;

    Size size() const { return _size; }
    double scale() const { return _scale; }
    TKBitmapColorModel colorModel() const { return _colorModel; }
    bool isOpaque() const { return _opaque; }
    // The pixels drawn so far.
    const TKPixelBuffer& pixelBuffer() const;
    // A copy of the pixels as an image at the context's scale, without alpha
    // when the context is opaque.
    std::shared_ptr<TKImage> makeImage() const;

    // Keeps every drawing from now on within these rectangles of whole device
    // pixels (none: no limit), for a picture redrawn only where it changed.
    // Unlike a clip, the limit leaves alone what the context keeps of the
    // images it draws, so each pixel within it is the one an unlimited
    // drawing makes.
    void limitDrawingToDevicePixels(std::vector<Rect> rects) { _drawingLimit = std::move(rects); }
    const std::vector<Rect>& drawingLimit() const { return _drawingLimit; }
    // Whether drawing now lays its pixels over what is there as they are, in
    // the normal blend mode and through no mask (its alpha is set apart).
    bool composesNormally() const {
        return _states.back().blendMode == TKBlendMode::Normal && !_states.back().mask;
    }
    // Whether every pixel of `pixels` (whole device pixels) lies wholly inside
    // the clip, so that drawing over it is not softened at the clip's edge.
    // The clip is taken to be convex, as the clips of rectangles, rounded or
    // not, are: the rectangle's corners inside it are enough.
    bool clipHoldsDevicePixels(const Rect& pixels) const;
    // A rectangle of whole device pixels holding every pixel that drawing
    // through the context may have changed since it was made (null while
    // nothing has been drawn): where a picture made from clear pixels may
    // not be clear. What is written into the pixels by other means is not
    // in it.
    Rect changedPixelBounds() const { return _changedPixels; }

    void saveGState();
    // A restore without a matching save is logged and ignored.
    void restoreGState();

    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    // Positive angles (radians) turn clockwise on screen.
    void rotateCTM(double angle);
    // `transform` applies to user space first, then the CTM so far. A
    // transform that flattens the plane (a scale of 0) draws nothing until
    // the graphics state is restored.
    void concatCTM(const AffineTransform& transform);
    // User space to pixels, the context's scale included.
    AffineTransform ctm() const;

    // The current path. Points are taken through the CTM when they are added.
    // Requires radii of at least 0.
    void beginPath();
    void moveToPoint(const Point& point);
    void addLineToPoint(const Point& point);
    // With a current point, a line joins it to the arc's start first.
    void addArc(const Point& center, double radius, double startAngle, double endAngle, bool clockwise);
    // A line from the current point towards `tangentPoint`, rounded into the
    // line from there to `endPoint` by an arc of `radius` touching both.
    // Without a current point, or when the three points lie on one line, it
    // is a line to `tangentPoint`.
    void addArcToPoint(const Point& tangentPoint, const Point& endPoint, double radius);
    void addQuadCurveToPoint(const Point& controlPoint, const Point& end);
    void addCurveToPoint(const Point& controlPoint1, const Point& controlPoint2, const Point& end);
    void addRect(const Rect& rect);
    void addEllipseInRect(const Rect& rect);
    void addPath(const TKBezierPath& path);
    void closePath();
    // True when the path has no current point.
    bool isPathEmpty() const;

    void setFillColor(const TKColor& color);
    void setStrokeColor(const TKColor& color);
    void setLineWidth(double width);
    void setLineCap(TKLineCap cap);
    void setLineJoin(TKLineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths alternate on and off, in points; none (or only zeros)
    // draws solid lines. Requires no negative length.
    void setLineDash(double phase, const std::vector<double>& lengths);
    // Multiplies the alpha of every source drawn (so Copy at alpha 0 clears
    // what it covers); clamped to 0...1.
    void setAlpha(double alpha);
    void setBlendMode(TKBlendMode mode);

    void fillPath(TKPathFillRule rule = TKPathFillRule::NonZero);
    void strokePath();
    // These, clipToRect and the image calls replace the current path.
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);

    // Intersects the clip with the current path (using it up).
    void clip(TKPathFillRule rule = TKPathFillRule::NonZero);
    void clipToRect(const Rect& rect);
    // Intersects the clip with the image's alpha drawn into `rect`; nothing
    // outside the rect is drawn afterwards.
    void clipToMask(const Rect& rect, const TKImage& mask);

    // Paint the clip with the gradient from its start to its end (a line, or
    // the circles between two circles). Beyond the ends nothing is drawn
    // unless `extendsPastEnds`, which continues the end colours.
    void drawLinearGradient(const TKGradient& gradient, const Point& start, const Point& end,
                            bool extendsPastEnds = false);
    void drawRadialGradient(const TKGradient& gradient, const Point& startCenter, double startRadius,
                            const Point& endCenter, double endRadius, bool extendsPastEnds = false);

    // The image stretched to `rect`, turned by its orientation, at its scale.
    // Cap insets are TKImage::drawInRect's business.
    void drawImageInRect(const TKImage& image, const Rect& rect);
    // The part of the image at `sourceRect` (in its points, as it is shown)
    // stretched to `destinationRect`.
    void drawImageFromRectInRect(const TKImage& image, const Rect& sourceRect, const Rect& destinationRect);
    // The same in nine pieces: the caps (in the image's points, inside
    // `sourceRect`) are drawn `capScale` times their size at the corners and
    // stretch only along the edges between them; the middle stretches both
    // ways. Caps that do not fit shrink in proportion.
    void drawImageFromRectInRectCapInsetsScale(const TKImage& image, const Rect& sourceRect,
                                               const Rect& destinationRect, const EdgeInsets& caps,
                                               double capScale);

    // For drawing code of the platform that talks to cairo itself (text):
    // `draw` paints with cairo in user space, under the current CTM and clip,
    // and what it paints is composited as one source through the alpha, mask
    // and blend mode.
    void drawWithCairo(const std::function<void(cairo_t*)>& draw);

private:
    struct GraphicsState {
        TKColor fillColor{0, 1};
        TKColor strokeColor{0, 1};
        double alpha = 1;
        TKBlendMode blendMode = TKBlendMode::Normal;
        // Device-space alpha of every clipToMask so far, or nullptr.
        std::shared_ptr<cairo_surface_t> mask;
        // Set once the CTM flattens the plane: nothing is drawn until the
        // state is restored (cairo keeps the last invertible transform).
        bool singularTransform = false;
        AffineTransform singularCTM;
    };

    TKGraphicsContext(std::shared_ptr<TKPixelBuffer> pixels, Size size, double scale,
                      TKBitmapColorModel model, bool opaque);
    // The pixel size of a context, or none (logged) for one that is refused.
    static std::optional<std::pair<int, int>> _pixelSizeForSizeScale(const Size& size, double scale, bool log);
    // The image over the context's own pixels, not a copy: the context must
    // not draw again.
    std::shared_ptr<TKImage> makeImageSharingPixels() const;

    GraphicsState& state() { return _states.back(); }
    TKColor deviceColor(const TKColor& color) const;
    // Draws the source through the shape, the clip and the mask, at the
    // alpha and in the blend mode of the graphics state. The shape is a cairo
    // drawing call (fill, stroke, paint) made with whatever source is set.
    // `within`, in user space, is a rectangle the shape never leaves: the
    // pictures made on the way (the faded source, the plus-darker group) then
    // cover only that much of the clip.
    // A `rect` given instead of a shape is filled with the source at the
    // alpha as it is painted, with no faded copy of the source made first.
    // `reach`, in user space, is a rectangle the shape never leaves that
    // only tells which pixels may change (changedPixelBounds), not clipped to.
    void composite(cairo_pattern_t* source, const std::function<void(cairo_t*)>& shape,
                   const std::optional<Rect>& within = std::nullopt, const std::optional<Rect>& rect = std::nullopt,
                   const std::optional<Rect>& reach = std::nullopt);
    // Adds the pixels a drawing within the clip may change, and within
    // `reach` (user space) when one is given, to changedPixelBounds.
    void _noteChangeable(const std::optional<Rect>& reach);
    void compositePlusDarker(cairo_pattern_t* source, const std::function<void(cairo_t*)>& shape);
    // The rectangles of device pixels a drawing may change, given a user-space
    // rectangle it never leaves (none: it may reach anywhere): within the
    // drawing limit and around that rectangle. None when nothing bounds it;
    // empty when it can change no pixel.
    std::optional<std::vector<Rect>> _drawablePixels(const std::optional<Rect>& within) const;
    void drawGradient(const TKGradient& gradient, bool extendsPastEnds, cairo_pattern_t* pattern);
    bool canDraw() const { return !_states.back().singularTransform; }
    void applyTransform(const AffineTransform& transform);

    std::shared_ptr<TKPixelBuffer> _pixels;
    Size _size;
    double _scale;
    TKBitmapColorModel _colorModel;
    bool _opaque;
    cairo_surface_t* _surface;
    cairo_t* _cairo;
    std::vector<GraphicsState> _states;
    std::vector<Rect> _drawingLimit;
    Rect _changedPixels = Rect::null();
};
