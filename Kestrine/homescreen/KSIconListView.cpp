#include "homescreen/KSIconListView.h"

#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

namespace {

// Rows and columns in portrait; landscape swaps them.
struct Grid {
    std::size_t rows;
    std::size_t columns;
};

Grid portraitGrid() {
    // Taller phones fit a sixth row.
    return KSIconListView::isPhoneClass() && KSIconListView::mainScreenHeight() > 568 ? Grid{6, 4} : Grid{5, 4};
}

} // namespace

bool KSIconListView::isPhoneClass() {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    return deviceClass == 0 || deviceClass == 1;
}

bool KSIconListView::isTabletClass() { return SWPlatform::sharedInstance()->deviceClass() == 2; }

double KSIconListView::mainScreenHeight() {
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    return screen ? screen->bounds().size.height : 0;
}

std::size_t KSIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    const Grid grid = portraitGrid();
    return TKInterfaceOrientationIsLandscape(orientation) ? grid.columns : grid.rows;
}

std::size_t KSIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    const Grid grid = portraitGrid();
    return TKInterfaceOrientationIsLandscape(orientation) ? grid.rows : grid.columns;
}
