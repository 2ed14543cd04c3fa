#pragma once

#include "graphics/InterfaceOrientation.h"
#include "switcher/KSAppSwitcherPageView.h"

#include <memory>

// The page of a deck card: a switcher page with the soft shadow at full
// strength, whose content follows the page's interface orientation.
class KSDeckSwitcherPageView : public KSAppSwitcherPageView {
public:
    static std::shared_ptr<KSDeckSwitcherPageView> withFrame(const Rect& frame);
    explicit KSDeckSwitcherPageView(const Rect& frame);

    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation);

private:
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Unknown;
};
