#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKGraphicsContext;
class TKImage;

// The current drawing context of a thread: a stack that drawing code pushes
// a context on and pops it off again, so that TKImage::drawInRect,
// TKBezierPath::fill and the like draw into whatever is current. Misuse (a
// pop of nothing, an image from something that is no image context) is
// logged and ignored.

void TKGraphicsPushContext(std::shared_ptr<TKGraphicsContext> context);
void TKGraphicsPopContext();
// The top of this thread's stack, or nullptr.
std::shared_ptr<TKGraphicsContext> TKGraphicsGetCurrentContext();

// Pushes a new colour bitmap context of `size` points at `scale` (pixels per
// point; 0 or less means 1, callers that want a screen's scale pass it). An
// opaque one gives images without alpha. A size without pixels is logged and
// pushes nothing.
void TKGraphicsBeginImageContextWithOptions(const Size& size, bool opaque, double scale);
// The pixels so far of the current context when it was pushed by
// TKGraphicsBeginImageContextWithOptions, else nullptr.
std::shared_ptr<TKImage> TKGraphicsGetImageFromCurrentImageContext();
// Pops the current context when it is an image context.
void TKGraphicsEndImageContext();
