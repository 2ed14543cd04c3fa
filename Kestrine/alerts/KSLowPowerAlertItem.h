#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <string>

// Tells the user that the battery runs low, at two levels: the status bar's
// low-battery level and half of it. The class-level battery policy, fed
// each battery report, decides when an item is raised and when a shown one
// goes. Shown in setup and in the car (without its message), never over the
// lock screen's own list. Main thread only.
class KSLowPowerAlertItem final : public KSAlertItem {
public:
    KSLowPowerAlertItem();
    // An item that reports `level` percent.
    explicit KSLowPowerAlertItem(std::uint32_t level);

    // The battery policy, with the battery's charge in percent: on a move
    // into a lower band (below the higher threshold, or below the lower one)
    // the shown items go and one reporting that band's threshold is raised;
    // on a move into a higher band the shown items only go.
    static void setBatteryLevel(std::uint32_t level);
    // Writes the low-battery log ("LowBatteryLog" of the device's problem
    // logs): the power assertions every process holds, the recent sleeps and
    // wakes, the usage since the last full charge, `capacity` percent and
    // `voltage` mV. Nothing is written while no process holds an assertion;
    // a failed write is logged.
    static void saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage);
    // The two thresholds (half the low-battery level, and the level).
    static std::uint32_t lowerThreshold();
    static std::uint32_t upperThreshold();

    std::uint32_t talkLevel() const { return _talkLevel; }

    std::string alertTitle() const override;
    std::string alertMessage() const override;
    bool shouldShowInLockScreen() const override { return false; }
    bool shouldShowInEmergencyCall() const override { return true; }
    bool undimsScreen() const override { return false; }
    // Title and message; when not locked, the close button.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    // The sound that a low-battery alert plays in a call.
    static constexpr std::uint32_t kLowBatterySoundID = 1006;

private:
    static std::uint32_t _thresholdForLevel(std::uint32_t level);
    static bool _shouldIgnoreChangeToBatteryLevel(std::uint32_t level);

    std::uint32_t _talkLevel = 0;
};
