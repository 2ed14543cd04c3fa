#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"

#include "toolkit/TKScreen.h"

void KSHorizontalScrollFailureRecognizerSettings::setDefaultValues() {
    enabled = true;
    viewDebugArea = false;
    const auto screen = TKScreen::mainScreen();
    maxAllowableVerticalOffset = screen && screen->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad ? 130 : 15;
    topAngle = 34.0;
    bottomAngle = 34.0;
}
