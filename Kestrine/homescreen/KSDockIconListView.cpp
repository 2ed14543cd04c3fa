#include "homescreen/KSDockIconListView.h"

#include "homescreen/KSIconListView.h"

std::size_t KSDockIconListView::iconColumnsOrRows() { return KSIconListView::isTabletClass() ? 6 : 4; }

std::size_t KSDockIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation) {
    return iconColumnsOrRows();
}

std::size_t KSDockIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation) { return 1; }
