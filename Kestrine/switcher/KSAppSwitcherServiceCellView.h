#pragma once

#include "switcher/KSAppSwitcherPageContentView.h"

// The card content of a switcher service: it holds the remote view the
// service's process draws, which the page view provider puts in and takes
// out. Clips to its rounded corners. Main thread only.
class KSAppSwitcherServiceCellView final : public KSMainAppSwitcherPageContentView {
public:
    explicit KSAppSwitcherServiceCellView(const Rect& frame);

    void invalidate() override {}
    // The layer's; a change inside a view animation animates.
    double cornerRadius() const override;
    void setCornerRadius(double radius) override;
    TKInterfaceOrientation orientation() const override { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation) override;
    // The screen's size in the cell's orientation.
    Size sizeThatFits(const Size& size) const override;

private:
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Unknown;
};
