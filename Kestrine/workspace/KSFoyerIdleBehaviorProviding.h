#pragma once

#include <cstdint>

// Every cover enumeration keeps 0 for having no opinion (inherit), and
// unions take the larger value: the order of the values is their precedence.

// Which of the cover idle timer's intervals applies.
enum class KSFoyerIdleTimerDuration : std::int64_t {
    Inherit = 0,
    Default = 1,
    LiftToWakeNoContent = 2,
    SystemWake = 3,
    SystemInterrupt = 4,
    PasscodeEntry = 5,
    UserAction = 6,
    DeepInteraction = 7,
    Unlocked = 8,
    // The screen never idles (the camera while an application wants no idle
    // timer, an emergency call); it wins every union. It has no printed name.
    NoTimeout = 9,
};

// Whether the idle timer runs.
enum class KSFoyerIdleTimerMode : std::int64_t { Inherit = 0, Automatic = 1, Manual = 2, Disabled = 3 };

// Whether the idle timer warns before it expires.
enum class KSFoyerIdleWarnMode : std::int64_t { Inherit = 0, Disabled = 1, Warn = 2 };

// What a participant says of the cover's idle timer.
class KSFoyerIdleBehaviorProviding {
public:
    virtual ~KSFoyerIdleBehaviorProviding() = default;

    virtual KSFoyerIdleTimerDuration idleTimerDuration() const = 0;
    virtual KSFoyerIdleTimerMode idleTimerMode() const = 0;
    virtual KSFoyerIdleWarnMode idleWarnMode() const = 0;
};
