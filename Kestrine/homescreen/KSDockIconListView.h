#pragma once

#include "homescreen/KSRootIconListView.h"
#include "toolkit/TKPropertyAnimating.h"

// The dock's icons: one row (six on tablets, four elsewhere), or one column
// at the side of the screen on phones that move the dock there in landscape.
// A partly filled dock centres its icons.
class KSDockIconListView : public KSRootIconListView, public TKPropertyAnimating {
public:
    // Placed at the frame's origin with the main screen's width for the
    // orientation and the dock's height.
    KSDockIconListView(std::shared_ptr<KSIconListModel> model, TKInterfaceOrientation orientation,
                       std::shared_ptr<KSIconViewMap> viewMap = nullptr);

    static double defaultHeight();
    static std::size_t iconColumnsOrRows();
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation);

    KSIconListLocation iconLocation() const override { return KSIconListLocation::Dock; }
    // The dock's layer contents change with animation too, besides what every view animates.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    bool isDock() const override { return true; }
    // The dock stands at the side of the screen as one column.
    bool isSideDock() const;

    std::size_t iconsInRowForSpacingCalculation() const override;
    std::size_t iconsInColumnForSpacingCalculation() const;
    double topIconInset() const override;
    double bottomIconInset() const override;
    double sideIconInset() const override;
    std::size_t rowAtPoint(const Point& point) const override;
    Point originForIconAtCoordinate(const KSIconCoordinate& coordinate) const override;
    std::size_t columnAtPoint(const Point& point) const override;
    // A full dock takes nothing but a drop onto one of its icons.
    std::shared_ptr<KSIcon> iconAtPointIndexProposedOrder(const Point& point, std::size_t* index,
                                                          KSIconProposedOrder* order,
                                                          const std::shared_ptr<KSIcon>& grabbedIcon) const override;

protected:
    std::size_t _gridRows(TKInterfaceOrientation orientation) const override {
        return iconRowsForInterfaceOrientation(orientation);
    }
    std::size_t _gridColumns(TKInterfaceOrientation orientation) const override {
        return iconColumnsForInterfaceOrientation(orientation);
    }

private:
    std::size_t visibleIconCount() const;

private:
    bool _reversesRows() const;
    // 1 left to right, -1 right to left: which way the centring moves the icons.
    double _layoutDirectionSign() const;

    friend class KSDockIconListViewTestApi;
    double _additionalHorizontalInsetToCenterIcons() const;
    double _additionalVerticalInsetToCenterIcons() const;
};
