#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstddef>

// The grid of a page of icons, by the device's class and the main screen's
// height: the class-level metrics the root page list inherits.
class KSIconListView {
public:
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);

    // The device class of the grids: 0 and 1 are phone-sized, 2 a tablet.
    static bool isPhoneClass();
    static bool isTabletClass();
    // The main screen's height in points, portrait.
    static double mainScreenHeight();
};
