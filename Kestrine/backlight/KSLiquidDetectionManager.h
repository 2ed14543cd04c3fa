#pragma once

// Liquid found in the charging port, as the device's sensor reports it. The
// status bar re-reads it whenever the sensor's report changes. Main thread only.
class KSLiquidDetectionManager final {
public:
    KSLiquidDetectionManager() = delete;

    // Whether the liquid-detected icon should show.
    static bool showStatusBarIcon();
};
