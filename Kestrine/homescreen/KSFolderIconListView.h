#pragma once

#include "graphics/InterfaceOrientation.h"

#include <cstddef>

// A folder's page: three by three icons, four by four on tablets, in every
// orientation.
class KSFolderIconListView {
public:
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);
};
