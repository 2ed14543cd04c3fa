#pragma once

#include "hardware/KSHomeButtonHomeScreen.h"

#include <functional>
#include <memory>

class KSUIController;

// The home screen's side of the home button's actions, answered by the UI
// controller of the moment (made when asked for).
class KSHomeScreenHomeButtonSide final : public KSHomeButtonHomeScreen {
public:
    explicit KSHomeScreenHomeButtonSide(std::function<std::shared_ptr<KSUIController>()> uiController);

    bool dismissAppSwitcherForHomeButtonPress() override;
    bool isAppSwitcherShowing() override;
    bool handleHomeButtonSinglePressUp() override;
    bool handleHomeButtonDoublePressDown() override;

private:
    const std::function<std::shared_ptr<KSUIController>()> _uiController;
};
