#pragma once

#include "foundation/Object.h"

#include <array>
#include <memory>
#include <vector>

// The device capability that says the main display can adapt its white point.
inline constexpr const char* kDisplayWhitePointAdaptationCapability = "white-point-adaptation";
// The device capability that says the main display can reduce its blue light.
inline constexpr const char* kDisplayBlueLightReductionCapability = "blue-light-reduction";

// The main display's white-point adaptation: the display shifts its white
// point by the strength of the adaptation mode in force. Modes are 0 (none)
// to kModeCount - 1; a mode outside that range is taken as 0. The state is
// the display's, simulated in the process: a change takes effect at once and
// is recorded with its progress and period. A registry singleton; main
// thread only.
class DisplayAdaptationClient final : public Object {
public:
    static constexpr int kModeCount = 6;

    static std::shared_ptr<DisplayAdaptationClient> sharedInstance();
    DisplayAdaptationClient();

    // Whether the current device answers the capability with YES.
    static bool isSupported();
    static bool isBlueLightReductionSupported();

    // Whether the display adapts at all (the user's setting); YES until set.
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // The mode the display goes to (after a partial change, the one it heads for).
    int currentMode() const { return _currentMode; }
    // The strength of each mode: none 0, then standard 0.2, reading 0.6,
    // photo and video 0.1, game 0.3, until overridden.
    const std::array<float, kModeCount>& strengths() const { return _strengths; }
    void overrideStrengthForMode(float strength, int mode);

    // Goes to `mode` over `period` seconds.
    void setModeWithPeriod(int mode, float period);
    // Goes to the weakest of `modes` (the smallest strength; the first of
    // equals) over `period` seconds; nothing for no modes.
    void setWeakestModeWithPeriod(const std::vector<int>& modes, float period);
    // Heads from the weakest of `fromModes` toward the weakest of `toModes`,
    // `progress` (0 to 1) of the way, over `period` seconds. An empty list
    // stands for the mode in force.
    void animateFromWeakestModeToWeakestModeWithProgressPeriod(const std::vector<int>& fromModes,
                                                               const std::vector<int>& toModes,
                                                               float progress, float period);

    // A change the display made: from one mode toward another, how far (1 for
    // a plain set) and over how long.
    struct Change {
        int fromMode = 0;
        int toMode = 0;
        float progress = 1;
        float period = 0;
        bool operator==(const Change&) const = default;
    };
    // Every change, oldest first.
    const std::vector<Change>& changes() const { return _changes; }

private:
    int _weakestMode(const std::vector<int>& modes) const;
    void _record(int fromMode, int toMode, float progress, float period);

    std::array<float, kModeCount> _strengths;
    int _currentMode = 0;
    bool _enabled = true;
    std::vector<Change> _changes;
};
