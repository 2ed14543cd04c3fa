#pragma once

#include "foundation/Object.h"

// What the home and lock buttons pressed together do: take a screenshot of
// the main screen into the camera roll, unless the lock screen is in its
// screen-off mode. Main thread only.
class KSCombinationHardwareButtonActions final : public Object {
public:
    void performTakeScreenshotAction();
};
