#pragma once

#include "alerts/KSAlertItem.h"

#include <cstdint>
#include <string>

// Tells the user that the battery runs low, at two levels: the status bar's
// low-battery level and half of it, and offers low-power mode. The
// class-level battery policy, fed each battery report, decides when an item
// is raised and when a shown one goes; it also writes the low-battery log
// before the shell goes down on a critical battery. Shown in setup and in
// the car (without its message), never over the lock screen's own list.
// Main thread only.
class KSLowPowerAlertItem final : public KSAlertItem {
public:
    KSLowPowerAlertItem();
    // An item that reports `level` percent.
    explicit KSLowPowerAlertItem(std::uint32_t level);

    // The battery policy, with the battery's charge in percent: on a move
    // into a lower band (below the higher threshold, or below the lower one)
    // the shown items go and one reporting that band's threshold is raised
    // (with a sound in a call at the lower one, or where the device's region
    // asks for it; a running sync is told); on a move into a higher band the
    // shown items only go.
    static void setBatteryLevel(std::uint32_t level);
    // The two thresholds (half the low-battery level, and the level).
    static std::uint32_t lowerThreshold();
    static std::uint32_t upperThreshold();

    std::uint32_t talkLevel() const { return _talkLevel; }

    std::string alertTitle() const override;
    // The level left and, while a sync runs, what that means for the sync.
    std::string alertMessage() const override;
    bool shouldShowInLockScreen() const override { return false; }
    bool shouldShowInEmergencyCall() const override { return true; }
    bool undimsScreen() const override { return false; }
    // Title and message; when not locked, the low-power mode button (where
    // the device has the mode and it is off) and the close button, each
    // counted when the low-power mode was offered.
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

    // "Handra 17.0 (17A123)": the system's name, version and build, "???"
    // for each part the device does not give.
    static std::string systemVersionDescription();
    // Writes the "LowBatteryLog" problem log: the power assertions every
    // process holds, the recent sleeps and wakes, the usage since the last
    // full charge, `capacity` percent and `voltage` mV. Nothing is written
    // while no process holds an assertion; a failed write is logged.
    static void saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage);

    // The sound that a low-battery alert plays in a call.
    static constexpr std::uint32_t kLowBatterySoundID = 1006;
    // The device's capabilities: low-power mode, and a region that wants the
    // low-battery sound at both levels.
    static constexpr const char* kLowPowerModeCapability = "low-power-mode";
    static constexpr const char* kLowBatterySoundRegionCapability = "low-battery-sound-region";
    static constexpr const char* kLowPowerModeActionKey = "com.orvane.kestrine.lowBatteryAlertAction.lowPowerMode";
    static constexpr const char* kCloseActionKey = "com.orvane.kestrine.lowBatteryAlertAction.close";
    static constexpr const char* kLowBatteryLogName = "LowBatteryLog";

private:
    static std::uint32_t _thresholdForLevel(std::uint32_t level);
    static bool _shouldIgnoreChangeToBatteryLevel(std::uint32_t level);
    static void _enableLowPowerMode();

    std::uint32_t _talkLevel = 0;
};
