#pragma once

#include "base/KSVolumePressBandit.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class RunLoopTimer;

// Opens the settings window on devices without a ringer switch, where the
// switch cannot: three volume-down presses within 2 s open it in fallback
// mode. A volume-press bandit while prototyping is enabled; main thread only.
class KSFallbackSettingsHelper final : public Object, public KSVolumePressBandit {
public:
    // The window within which the presses count, from the first of them.
    static constexpr double kPressInterval = 2.0;
    static constexpr std::uint64_t kPressesBeforeFallback = 2;

    // true when the device answers false to the "ringer-switch" capability.
    static bool useFallbackSettingsHelperOnThisDevice();

    ~KSFallbackSettingsHelper() override;

    std::uint64_t pressesWithinInterval() const { return _pressesWithinInterval; }
    // Whether the presses counted so far open the window.
    bool shouldUseFallbackAction() const { return _pressesWithinInterval > kPressesBeforeFallback; }

    // Volume up does not count.
    void handleVolumeIncrease() override {}
    void handleVolumeDecrease() override;
    // Stops the interval's timer and starts counting again.
    void reset();

private:
    void handleTimerFired();

    std::shared_ptr<RunLoopTimer> _clearTimer;
    std::uint64_t _pressesWithinInterval = 0;
};
