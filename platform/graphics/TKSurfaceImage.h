#pragma once

#include <memory>

class TKImage;
class TKPixelSurface;

// An upright image that shows the surface's own pixels, and keeps the surface
// alive, rather than a copy of them: for a surface nothing draws into again
// (a drawn snapshot, a capture). Opaque images have no alpha.
std::shared_ptr<TKImage> TKImageSharingPixelSurface(std::shared_ptr<TKPixelSurface> surface, double scale,
                                                    bool opaque);
