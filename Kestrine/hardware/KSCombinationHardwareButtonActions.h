#pragma once

#include "foundation/Object.h"

// What the home and lock buttons pressed together do: the application's
// screenshot manager takes its screenshots, unless the lock screen is in its
// screen-off mode. Main thread only.
class KSCombinationHardwareButtonActions final : public Object {
public:
    void performTakeScreenshotAction();
};
