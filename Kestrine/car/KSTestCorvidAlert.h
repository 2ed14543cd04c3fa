#pragma once

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"

// A plain red full-screen car alert, for exercising the car alert path
// (its windows, borrowing the car's screen, focus) from a test recipe.
class KSTestCorvidAlert final : public KSAlert {
public:
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
};

// Its display: red once it is about to show.
class KSTestCorvidAlertView final : public KSAlertView {
public:
    using KSAlertView::KSAlertView;

    void alertDisplayWillBecomeVisible() override;
};
