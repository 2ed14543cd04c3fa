/*
 * Chooses the launcher's column count from the car screen's width, between the default of 4 and
 * the maximum of 5.
 */
#include "car/KSCorvidRootIconListView.h"

#include "base/KSShellServices.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"

#include <algorithm>
#include <cmath>

std::size_t KSCorvidRootIconListView::iconColumnsForScreenWidth(double width) {
    if (width <= 480) {
        return kKSRoadlinkDefaultColumnCount;
    }
    const EdgeInsets spacing = KSCorvidIconView::minimumInterIconSpacing();
    // A column needs the widest label plus the spacing on both sides. With a pitch of 110, a width
    // of 800 gives floor(7.27) = 7, cut to 5; with a pitch of 250 it gives 3, raised to 4.
    const double pitch = KSCorvidIconView::maxLabelSize().width + spacing.left + spacing.right;
    const auto candidate = static_cast<std::size_t>(std::floor(width / pitch));
    if (candidate < kKSRoadlinkDefaultColumnCount) {
        return kKSRoadlinkDefaultColumnCount;
    }
    return std::min(candidate, kMaximumColumnCount);
}

// The orientation plays no part: the width of the session's screen alone decides.
std::size_t KSCorvidRootIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation) {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    const auto controller = manager ? manager->currentScreenController() : nullptr;
    if (!controller) {
        return kKSRoadlinkDefaultColumnCount;
    }
    return iconColumnsForScreenWidth(controller->sessionConfiguration()->screenBounds().width());
}
