#include "homescreen/KSFolderIconListView.h"

#include "homescreen/KSIconListView.h"

namespace {
std::size_t side() { return KSIconListView::isTabletClass() ? 4 : 3; }
} // namespace

std::size_t KSFolderIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation) { return side(); }

std::size_t KSFolderIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation) { return side(); }
