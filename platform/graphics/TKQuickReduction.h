#pragma once

#include "graphics/TKThreadScope.h"

// While one lives, an image that a graphics context of this thread draws at
// less than three quarters of its size is filtered from the two by two of its
// pixels nearest each pixel drawn, as an image nearer its own size always is,
// rather than from every pixel it covers. For a large picture that moves and
// changes in every frame (a live application's scene on a card of a moving
// deck), where a copy at the size shown would serve one frame only: filtering
// it whole costs several times as much as the rest of the frame, and what the
// two by two leave out of its finest detail is not seen while it moves.
using TKQuickReduction = TKThreadScope<struct TKQuickReductionTag>;
