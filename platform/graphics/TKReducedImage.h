#pragma once

#include <cairo.h>

// A 32-bit image surface painted, upright and below three quarters of its
// size, with the good filter and its edge pixels stretched outward, into a
// surface the size of `width` by `height` target pixels from (`x`, `y`):
// the same bytes cairo paints for it with the source operator, made with the
// taps and source pixels of each column and row worked out once rather than
// for every pixel. Null where this road does not apply (turned, mirrored,
// another filter, extend or format, a reduction beyond the filter's reach):
// the caller lets cairo paint it.
cairo_surface_t* TKCreateReducedImageSurface(cairo_pattern_t* pattern, const cairo_matrix_t& targetToPixels, int x,
                                             int y, int width, int height);
