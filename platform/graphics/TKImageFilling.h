#pragma once

#include <memory>

class TKColor;
class TKImage;

// The image in one colour: every pixel takes `color`, its alpha scaled by
// the pixel's own. Same size and scale as the image.
std::shared_ptr<TKImage> TKImageFilledWithColor(const TKImage& image, const TKColor& color);
