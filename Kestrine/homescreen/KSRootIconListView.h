#pragma once

#include "homescreen/KSIconListView.h"

// A home-screen page: the plain grid with the page insets of the device. A
// double-height status bar over the home screen shifts the phone insets.
class KSRootIconListView : public KSIconListView {
public:
    using KSIconListView::KSIconListView;

    double topIconInset() const override;
    double bottomIconInset() const override;
    double sideIconInset() const override;
};
