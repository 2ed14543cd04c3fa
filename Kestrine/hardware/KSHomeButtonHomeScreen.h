#pragma once

// What the home button's actions ask of the home screen: the app switcher a
// press takes down or looks at, and the presses the home screen handles
// itself. The shell makes it over the home screen's UI controller
// (homescreen/KSHomeScreenHomeButtonSide) and hands it to the actions it
// makes for the home button. Main thread only.
class KSHomeButtonHomeScreen {
public:
    virtual ~KSHomeButtonHomeScreen() = default;

    // true: the press took the app switcher down and goes no further.
    virtual bool dismissAppSwitcherForHomeButtonPress() = 0;
    virtual bool isAppSwitcherShowing() = 0;
    // false: the home screen is busy and the press waits its turn.
    virtual bool handleHomeButtonSinglePressUp() = 0;
    // true: the home screen took the double press.
    virtual bool handleHomeButtonDoublePressDown() = 0;
};
