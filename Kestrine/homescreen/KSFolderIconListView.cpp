#include "homescreen/KSFolderIconListView.h"

namespace {
std::size_t side() { return KSIconListView::isTabletClass() ? 4 : 3; }
} // namespace

std::size_t KSFolderIconListView::maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation) { return side(); }

std::size_t KSFolderIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation) { return side(); }

double KSFolderIconListView::topIconInset() const {
    const double height = mainScreenHeight();
    if (isTabletClass()) return height > 1024 ? 58.5 : 38;
    if (isPhoneClass() && height > 667) return 80.0 / 3;
    return 26;
}

double KSFolderIconListView::bottomIconInset() const {
    const double height = mainScreenHeight();
    if (isTabletClass()) return height > 1024 ? 36 : 15.5;
    if (isPhoneClass() && height > 667) return 10;
    return 8;
}
