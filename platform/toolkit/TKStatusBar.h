#pragma once

#include "graphics/InterfaceOrientation.h"

// The metrics of the system status bar that layouts reserve room for. The bar
// itself (its items and drawing) comes later; until then this is the table of
// its heights.
class TKStatusBar {
public:
    // The height of a showing bar of the default style.
    static constexpr double kDefaultHeight = 20;

    // The height, in points, of a showing status bar of `style` in `orientation`
    // (a hidden bar takes none: callers that hide it reserve 0). Every style
    // is the one-line bar, and the bar keeps its height across orientations.
    static double heightForStyleOrientation(long style, TKInterfaceOrientation orientation);
};
