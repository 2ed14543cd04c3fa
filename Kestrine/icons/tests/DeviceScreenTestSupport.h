#pragma once

#include "core/KSCommonInitialize.h"
#include "testsupport/KSTestAfresh.h"

#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include <cstdint>

// Starts the shell's shared state afresh on a device of that class and screen.
inline void useDevice(std::int64_t deviceClass, const Size& size, double scale) {
    KSTestStartAfresh();
    SWPlatform::sharedInstance()->setDeviceClass(deviceClass);
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom(
        size, scale, deviceClass == 2 ? TKUserInterfaceIdiom::Pad : TKUserInterfaceIdiom::Phone));
    KSCommonInitialize();
}
