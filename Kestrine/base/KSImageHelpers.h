#pragma once

#include "graphics/Geometry.h"

#include <memory>

class TKColor;
class TKImage;

// Whether the image's pixels carry alpha (no image: no).
bool kss_hasAlpha(const std::shared_ptr<const TKImage>& image);
// The stored pixels' width and height; zero without an image.
Size ks_pixelSize(const std::shared_ptr<const TKImage>& image);
// A thumbnail whose longer side is at most the longer side of `size` at the
// main screen's scale, shown at that scale in the image's orientation; made
// from the image encoded as JPEG, else from its pixels. nullptr when neither
// gives one.
std::shared_ptr<TKImage> ksg_thumbnailFitToSize(const std::shared_ptr<const TKImage>& image, const Size& size);
// The image itself when square, else its top-left square of side
// min(width, height), at its scale, on a transparent background.
std::shared_ptr<TKImage> ksg_squareImage(const std::shared_ptr<TKImage>& image);
// The image stretching only its middle row and column of points. Absent in, absent out.
std::shared_ptr<TKImage> KSCenterStretchableImage(const std::shared_ptr<const TKImage>& image);
// The picture's shape filled with `color` (every visible pixel the colour,
// its transparency kept); none for no picture.
std::shared_ptr<TKImage> KSImageFilledWithColor(const std::shared_ptr<const TKImage>& image, const TKColor& color);
