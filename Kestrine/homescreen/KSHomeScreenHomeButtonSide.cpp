/*
 * Passes each home button question or action on to the UI controller and returns its answer
 * unchanged. The controller is fetched through the stored function at every call and not kept, so
 * the function must be set and must return a controller each time.
 */
#include "homescreen/KSHomeScreenHomeButtonSide.h"

#include "homescreen/KSUIController.h"

#include <utility>

KSHomeScreenHomeButtonSide::KSHomeScreenHomeButtonSide(
    std::function<std::shared_ptr<KSUIController>()> uiController)
    : _uiController(std::move(uiController)) {}

bool KSHomeScreenHomeButtonSide::dismissAppSwitcherForHomeButtonPress() {
    return _uiController()->dismissAppSwitcherForHomeButtonPress();
}

bool KSHomeScreenHomeButtonSide::isAppSwitcherShowing() {
    return _uiController()->isAppSwitcherShowing();
}

bool KSHomeScreenHomeButtonSide::handleHomeButtonSinglePressUp() {
    return _uiController()->handleHomeButtonSinglePressUp();
}

bool KSHomeScreenHomeButtonSide::handleHomeButtonDoublePressDown() {
    return _uiController()->handleHomeButtonDoublePressDown();
}
