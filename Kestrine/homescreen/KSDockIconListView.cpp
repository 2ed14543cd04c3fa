/*
 * Lays the dock's icons out in one line on top of the grid of KSRootIconListView and moves a
 * partly filled line to the middle. The slots counted for spacing and the visible icons give a
 * centring inset, which originForIconAtCoordinate adds and which rowAtPoint and columnAtPoint take
 * off before asking the base. Placing icons and finding them under a touch therefore share the
 * same insets, sign and turn of rows, and a change in one direction needs its inverse in the
 * other. Orientation, device class and icon count are read at each call, so the results follow
 * them without a stored state here.
 */
#include "homescreen/KSDockIconListView.h"

#include "base/KSDeviceClass.h"
#include "base/KSMainScreenMetrics.h"
#include "icons/KSIconListModel.h"

#include <algorithm>
#include <cmath>

namespace {

bool sideDockIn(TKInterfaceOrientation orientation) {
    return TKInterfaceOrientationIsLandscape(orientation) && KSHomeScreenRotationStyle() == 2;
}

// The extra inset that centres `visible` icons in `slots` slots of one line.
double centringInset(std::size_t slots, std::size_t visible, double padding, double iconLength) {
    // Also guards the subtraction below, which is unsigned and would wrap to a huge number with
    // more icons than slots.
    if (visible >= slots) return 0;
    // Half the length of the free slots, rounded down to a whole point. With 4 slots, 3 icons, a
    // padding of 27 and icons of 60, one free slot of 87 gives 43.5 and so 43.
    return std::floor(static_cast<double>(slots - visible) * (padding + iconLength) * 0.5);
}

} // namespace

KSDockIconListView::KSDockIconListView(std::shared_ptr<KSIconListModel> model, TKInterfaceOrientation orientation,
                                       std::shared_ptr<KSIconViewMap> viewMap)
    : KSRootIconListView(std::move(model), orientation, std::move(viewMap)) {
    const Rect screen = KSMainScreenBoundsForOrientation(orientation);
    // Keeps the origin the base chose and replaces the size.
    setFrame({frame().origin, {screen.size.width, defaultHeight()}});
    setAutoresizesSubviews(false);
}

double KSDockIconListView::defaultHeight() {
    // The tablet heights change above 1024, so a screen of exactly 1024 still gets 124.
    if (!KSSharedDeviceClassIsTablet()) return 96;
    return KSMainScreenHeight() > 1024 ? 149 : 124;
}

std::size_t KSDockIconListView::iconColumnsOrRows() { return KSSharedDeviceClassIsTablet() ? 6 : 4; }

std::size_t KSDockIconListView::iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    return sideDockIn(orientation) ? 1 : iconColumnsOrRows();
}

std::size_t KSDockIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation) {
    return sideDockIn(orientation) ? iconColumnsOrRows() : 1;
}

bool KSDockIconListView::_shouldAnimatePropertyWithKey(const std::string& key) const {
    return TKViewAnimatesPropertyByDefault(key) || key == "contents";
}

bool KSDockIconListView::isSideDock() const { return sideDockIn(orientation()); }

std::size_t KSDockIconListView::visibleIconCount() const { return visibleIcons().size(); }

// On tablets the slots come from KSIconListView's columns and not from the dock's own six, and
// grow with the icons. If that count is 4, two icons are spaced as in four slots and centred,
// while six icons make six slots and need no centring.
std::size_t KSDockIconListView::iconsInRowForSpacingCalculation() const {
    if (isSideDock()) return 1;
    if (KSSharedDeviceClassIsTablet()) {
        return std::max(visibleIconCount(), KSIconListView::iconColumnsForInterfaceOrientation(orientation()));
    }
    return iconColumnsForCurrentOrientation();
}

// The counterpart for the vertical direction; _additionalVerticalInsetToCenterIcons uses it as the
// number of slots in a side dock.
std::size_t KSDockIconListView::iconsInColumnForSpacingCalculation() const {
    if (!TKInterfaceOrientationIsLandscape(orientation()) && KSHomeScreenRotationStyle() == 2) return 1;
    if (KSSharedDeviceClassIsTablet()) {
        return std::max(visibleIconCount(), KSIconListView::iconRowsForInterfaceOrientation(orientation()));
    }
    return iconRowsForCurrentOrientation();
}

double KSDockIconListView::topIconInset() const {
    if (isSideDock()) return 35;
    if (KSSharedDeviceClassIsTablet()) return KSMainScreenHeight() > 1024 ? 24 : 20;
    return KSSharedDeviceClassIsPhone() && KSMainScreenHeight() > 667 ? 16 : 14;
}

double KSDockIconListView::bottomIconInset() const {
    return isSideDock() ? 21 : KSRootIconListView::bottomIconInset();
}

// The page's inset is adjusted by how full a tablet dock is. In portrait six icons get 36 points
// less at the side, and in landscape on screens above 1024 any count but five gets 22 more.
double KSDockIconListView::sideIconInset() const {
    if (isSideDock()) return 16;
    const double pageSide = KSRootIconListView::sideIconInset();
    if (!KSSharedDeviceClassIsTablet()) return pageSide;
    const std::size_t visible = visibleIconCount();
    const bool landscape = TKInterfaceOrientationIsLandscape(orientation());
    if (!landscape && visible == 6) return pageSide - 36;
    if (landscape && KSMainScreenHeight() > 1024) return visible == 5 ? pageSide : pageSide + 22;
    return pageSide;
}

// Right to left the dock's icons are centred leftward and upward, and a
// landscape dock's rows run from the bottom.
bool KSDockIconListView::_reversesRows() const {
    return _shouldReverseLayoutDirection() && TKInterfaceOrientationIsLandscape(orientation());
}

double KSDockIconListView::_layoutDirectionSign() const { return _shouldReverseLayoutDirection() ? -1 : 1; }

// Undoes originForIconAtCoordinate in the opposite order: the shift comes off first, then the row
// is turned. Rows count from 0 here, so with four rows 0 becomes 3. Any other dock has a single
// row and needs no calculation.
std::size_t KSDockIconListView::rowAtPoint(const Point& point) const {
    if (!isSideDock()) return 0;
    const std::size_t row =
        KSRootIconListView::rowAtPoint({point.x, point.y - _layoutDirectionSign() * _additionalVerticalInsetToCenterIcons()});
    // The inverse of the origin's turn of the rows, so a touch finds the icon drawn there.
    return _reversesRows() ? iconRowsForCurrentOrientation() - 1 - row : row;
}

// A side dock has one slot in this direction, so as soon as an icon is visible the inset is 0 and
// only the vertical one moves the icons.
double KSDockIconListView::_additionalHorizontalInsetToCenterIcons() const {
    return centringInset(iconsInRowForSpacingCalculation(), visibleIconCount(), horizontalIconPadding(),
                         defaultIconSize().width);
}

double KSDockIconListView::_additionalVerticalInsetToCenterIcons() const {
    if (!isSideDock()) return 0;
    return centringInset(iconsInColumnForSpacingCalculation(), visibleIconCount(), verticalIconPadding(),
                         defaultIconSize().height);
}

Point KSDockIconListView::originForIconAtCoordinate(const KSIconCoordinate& coordinate) const {
    KSIconCoordinate turned = coordinate;
    // Coordinates count from 1, so with four rows 1 becomes 4 and 4 becomes 1, and a single row
    // maps to itself. KSNotFound and rows below 1 are no places in the grid and go to the base
    // unchanged.
    if (_reversesRows() && coordinate.row >= 1 && coordinate.row != KSNotFound) {
        turned.row = static_cast<std::int64_t>(iconRowsForCurrentOrientation()) - coordinate.row + 1;
    }
    Point origin = KSRootIconListView::originForIconAtCoordinate(turned);
    // The shift is applied after the base has placed the icon, and its sign turns it left and up
    // for right to left layouts.
    origin.x += _layoutDirectionSign() * _additionalHorizontalInsetToCenterIcons();
    origin.y += _layoutDirectionSign() * _additionalVerticalInsetToCenterIcons();
    return origin;
}

std::size_t KSDockIconListView::columnAtPoint(const Point& point) const {
    // The icons sit shifted by the centring inset; the point is taken back
    // into the unshifted grid (rowAtPoint does the same across).
    return KSRootIconListView::columnAtPoint(
        {point.x - _layoutDirectionSign() * _additionalHorizontalInsetToCenterIcons(), point.y});
}

std::shared_ptr<KSIcon> KSDockIconListView::iconAtPointIndexProposedOrder(const Point& point, std::size_t* index,
                                                                          KSIconProposedOrder* order,
                                                                          const std::shared_ptr<KSIcon>& grabbedIcon) const {
    // Kept in a local because the decision below depends on it even when the caller passes no
    // order.
    KSIconProposedOrder proposed = KSIconProposedOrder::Unchanged;
    auto icon = KSRootIconListView::iconAtPointIndexProposedOrder(point, index, &proposed, grabbedIcon);
    // Anything other than an overlap would need a free slot. The index the base may have written
    // is overwritten too, so the caller sees no icon, no index and no change of order.
    if (isFull() && proposed != KSIconProposedOrder::Overlapping) {
        proposed = KSIconProposedOrder::Unchanged;
        if (index) *index = KSNotFound;
        icon = nullptr;
    }
    if (order) *order = proposed;
    return icon;
}
