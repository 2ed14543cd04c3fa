/*
 * Answers the icon list's grid and inset questions for a folder page. The static functions give
 * the grid without needing a view, and the protected overrides pass the same numbers to the base
 * class for a live one.
 */
#pragma once

#include "homescreen/KSIconListView.h"

// A folder's page: three by three icons, four by four on tablets, in every
// orientation.
class KSFolderIconListView : public KSIconListView {
public:
    using KSIconListView::KSIconListView;

    static std::size_t iconColumnsForInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t maxVisibleIconRowsInterfaceOrientation(TKInterfaceOrientation orientation);
    static std::size_t iconRowsForInterfaceOrientation(TKInterfaceOrientation orientation) {
        return maxVisibleIconRowsInterfaceOrientation(orientation);
    }

    // sideIconInset calls this virtually, so a subclass that overrides it moves the sides too.
    double topIconInset() const override;
    double bottomIconInset() const override;
    // Always the top inset.
    double sideIconInset() const override { return topIconInset(); }
    KSIconListLocation iconLocation() const override { return KSIconListLocation::FolderPage; }

protected:
    // The static functions are not virtual: a subclass that redeclares them must override these
    // methods as well.
    std::size_t _gridRows(TKInterfaceOrientation orientation) const override {
        return iconRowsForInterfaceOrientation(orientation);
    }
    std::size_t _gridMaxVisibleRows(TKInterfaceOrientation orientation) const override {
        return maxVisibleIconRowsInterfaceOrientation(orientation);
    }
    std::size_t _gridColumns(TKInterfaceOrientation orientation) const override {
        return iconColumnsForInterfaceOrientation(orientation);
    }
};
