/*
 * Picks the folder page's grid size and edge insets from the device class and main screen height,
 * not from the view's bounds.
 */
#include "homescreen/KSFolderIconListView.h"
#include "base/KSDeviceClass.h"
#include "base/KSMainScreenMetrics.h"

namespace {
// Rows and columns both come from here, which keeps the grid square.
std::size_t side() { return KSSharedDeviceClassIsTablet() ? 4 : 3; }
} // namespace

std::size_t KSFolderIconListView::maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation) { return side(); }

std::size_t KSFolderIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation) { return side(); }

double KSFolderIconListView::topIconInset() const {
    const double height = KSMainScreenHeight();
    // The comparison is strict: a tablet height of exactly 1024 still gets 38.
    if (KSSharedDeviceClassIsTablet()) return height > 1024 ? 58.5 : 38;
    if (KSSharedDeviceClassIsPhone() && height > 667) return 80.0 / 3;
    return 26;
}

double KSFolderIconListView::bottomIconInset() const {
    const double height = KSMainScreenHeight();
    if (KSSharedDeviceClassIsTablet()) return height > 1024 ? 36 : 15.5;
    if (KSSharedDeviceClassIsPhone() && height > 667) return 10;
    return 8;
}
