#pragma once

#include "graphics/Geometry.h"
#include "homescreen/KSIconListView.h"

#include <cstddef>

// A page of the car launcher: a grid of car icons whose column count follows
// the car screen's width (the row count is fixed), inset by what the car
// folder view gives it. Main thread only.
class KSCorvidRootIconListView : public KSIconListView {
public:
    // The grid of a car screen 480 points wide or narrower.
    static constexpr std::size_t kKSRoadlinkDefaultColumnCount = 4;
    static constexpr std::size_t kKSRoadlinkDefaultRowCount = 2;
    static constexpr std::size_t kMaximumColumnCount = 5;

    using KSIconListView::KSIconListView;

    static std::size_t iconColumnsForScreenWidth(double width);
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation) {
        return kKSRoadlinkDefaultRowCount;
    }
    static std::size_t maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation) {
        return kKSRoadlinkDefaultRowCount;
    }
    // The columns of the current car screen; the default count without one.
    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);

    KSIconListLocation iconLocation() const override { return KSIconListLocation::CarDisplay; }
    const EdgeInsets& insets() const { return _insets; }
    void setInsets(const EdgeInsets& insets) { _insets = insets; }
    double topIconInset() const override { return _insets.top; }
    double bottomIconInset() const override { return _insets.bottom; }
    double sideIconInset() const override { return _insets.left; }

protected:
    std::size_t _gridRows(TKInterfaceOrientation orientation) const override {
        return iconRowsForInterfaceOrientation(orientation);
    }
    std::size_t _gridMaxVisibleRows(TKInterfaceOrientation orientation) const override {
        return maxVisibleIconRowsInterfaceOrientation(orientation);
    }
    std::size_t _gridColumns(TKInterfaceOrientation orientation) const override {
        return iconColumnsForInterfaceOrientation(orientation);
    }

private:
    EdgeInsets _insets;
};
