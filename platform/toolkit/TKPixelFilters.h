#pragma once

#include "graphics/Geometry.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKLayerFilter.h"

#include <memory>
#include <optional>

class TKColor;

// The pixel passes behind the renderer's filters, shadows and backdrops, on
// premultiplied pixels in place.
class TKPixelFilters {
public:
    // What a blur reads beyond the buffer's edges: nothing (a layer's content
    // fades out) or the edge pixels repeated (a backdrop keeps its edges).
    enum class Edges { Transparent, Clamped };

    // A Gaussian blur of standard deviation `sigma` pixels, made of three box
    // passes on each axis; below a fifth of a pixel it changes nothing.
    static void gaussianBlur(TKPixelBuffer& pixels, double sigma, Edges edges);
    // How many pixels on each side of a pixel that blur reads to make it:
    // past as many from an edge, what lies beyond the edge changes nothing.
    static int blurReach(double sigma);
    // Each unpremultiplied colour through the matrix (its bias in 0...1), clamped.
    static void applyColorMatrix(TKPixelBuffer& pixels, const TKColorMatrix& matrix);
    // The matrix that does what a colour filter does (saturation, monochrome,
    // a matrix); nullopt for a blur.
    static std::optional<TKColorMatrix> colorMatrixOfFilter(const TKLayerFilter& filter);
    // What a shrunk picture's alpha is: the mean of its block's, or opaque
    // (the picture over opaque black).
    enum class ShrunkAlpha { Mean, OverBlack };
    // The part `width` x `height` at (x, y) of `pixels` (which must lie in
    // the buffer), `factor` times smaller on each side (the sides rounded
    // up): each pixel the rounded mean of a `factor` x `factor` block, or of
    // the part of it that lies in the part where an edge cuts it short.
    // Requires 1 <= factor <= 257.
    static TKPixelBuffer shrunk(const TKPixelBuffer& pixels, int x, int y, int width, int height, int factor,
                                ShrunkAlpha alpha);
    // All of `pixels` shrunk over opaque black.
    static TKPixelBuffer shrunkOverBlack(const TKPixelBuffer& pixels, int factor);
    // Every pixel made `color` at `opacity` times its alpha: a shadow's shape.
    static void tintAlpha(TKPixelBuffer& pixels, const TKColor& color, double opacity);
    // The smallest rectangle of whole pixels that holds every pixel of
    // `pixels` not wholly clear (premultiplied: not all zeros); none when
    // every pixel is clear. Given `within` (whole pixels), every pixel
    // outside it is taken to be clear and only those inside are read.
    static std::optional<Rect> paintedBounds(const TKPixelBuffer& pixels,
                                             const std::optional<Rect>& within = std::nullopt);
    // The pixels of the part `width` x `height` at (x, y), which must lie in the buffer.
    static TKPixelBuffer crop(const TKPixelBuffer& pixels, int x, int y, int width, int height);
    // `part` copied over the pixels of `pixels` at (x, y), where it must lie.
    static void copyInto(const TKPixelBuffer& part, TKPixelBuffer& pixels, int x, int y);
};
