#pragma once

#include "graphics/TKThreadScope.h"

#include <cstddef>

// The copies the graphics contexts keep of images as they land on their
// targets (turned, magnified, between pixels: TKGraphicsContext.cpp says
// which and within what limits), each kept while its image lives. An image
// that lives on while nothing draws it (a wallpaper's blur behind a dark
// screen) keeps its copy too, until they are let go here.
class TKResampledImages final {
public:
    TKResampledImages() = delete;

    // Lets go of every copy kept: for when nothing will be drawn for a
    // while. The next drawing of each image makes its copy again, the same.
    static void letGoOfAll();
    // The copies kept now.
    static std::size_t count();
};

// While one lives, an image that a graphics context of this thread draws so
// that a copy of it would be kept (below three quarters of its size, for one)
// has its copy made at this drawing, not only at its second drawing so in the
// same place: for an image that has come to rest after moving (a card of the
// switcher settling), which the frames after draw there again.
using TKImageComingToRest = TKThreadScope<struct TKImageComingToRestTag>;
