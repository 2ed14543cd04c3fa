#pragma once

#include "homescreen/KSIconListView.h"

// A home-screen page: the plain grid with the page insets of the device.
class KSRootIconListView : public KSIconListView {
public:
    using KSIconListView::KSIconListView;

    double topIconInset() const override;
    double bottomIconInset() const override;
    double sideIconInset() const override;

    // Whether the home screen's status bar is a double-height one; it shifts
    // the phone insets. Kept by the owner of the page.
    bool usesDoubleHeightStatusBar() const { return _doubleHeightStatusBar; }
    void setUsesDoubleHeightStatusBar(bool doubleHeight) { _doubleHeightStatusBar = doubleHeight; }

private:
    bool _doubleHeightStatusBar = false;
};
