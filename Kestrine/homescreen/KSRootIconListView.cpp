/*
 * Looks up a page's icon insets from device class, screen height and orientation, afresh at each
 * call, so a change of status bar shows at the next query.
 */
#include "homescreen/KSRootIconListView.h"

#include "base/KSDeviceClass.h"
#include "base/KSMainScreenMetrics.h"
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenRootInterface.h"

namespace {

struct Insets {
    double top;
    double bottom;
    double side;
};

Insets pageInsets(TKInterfaceOrientation orientation) {
    const auto& root = KSShellServices::current().homeScreen().homeScreenRootInterface();
    const bool doubleHeight = root && root->isHomeScreenStatusBarDoubleHeight();
    const double height = KSMainScreenHeight();
    const bool landscape = TKInterfaceOrientationIsLandscape(orientation);
    if (KSSharedDeviceClassIsTablet()) {
        if (height > 1024) return landscape ? Insets{44, 98.5, 129} : Insets{70, 122, 102};
        return landscape ? Insets{40, 51, 82} : Insets{68, 58, 82};
    }
    // The limits are strict: a phone of height 667 misses this row and takes the next, {8, 13, 27}
    // under a normal status bar. Double height moves points from bottom to top and keeps their
    // sum, here 21 + 9 = 18 + 12 = 30.
    if (KSSharedDeviceClassIsPhone() && height > 667) return doubleHeight ? Insets{21, 9, 35} : Insets{18, 12, 35};
    if (KSSharedDeviceClassIsPhone() && height > 568) return doubleHeight ? Insets{18, 3, 27} : Insets{8, 13, 27};
    return doubleHeight ? Insets{10, 0, 16} : Insets{7, 3, 16};
}

} // namespace

double KSRootIconListView::topIconInset() const { return pageInsets(orientation()).top; }

double KSRootIconListView::bottomIconInset() const { return pageInsets(orientation()).bottom; }

double KSRootIconListView::sideIconInset() const { return pageInsets(orientation()).side; }
