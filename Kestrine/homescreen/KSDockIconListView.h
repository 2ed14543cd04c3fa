#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstddef>

// The dock's one row of icons: six on tablets, four elsewhere.
class KSDockIconListView {
public:
    static std::size_t iconColumnsOrRows();
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation);
};
