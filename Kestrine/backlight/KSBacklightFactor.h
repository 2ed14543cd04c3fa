#pragma once

#include "base/KSNotifications.h"

#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The shell's one road to the panel: the backlight factor with its fade, the
// blank state (an unblank may wait for the end of the run-loop pass so the
// first lit frame is already drawn), and the input hints the event server
// takes from the shell. Process-wide state; main thread only. Completions are
// always delivered later on the main queue, never inside the call.

// Posted after every immediate blank-state set and after a deferred unblank ran.
inline constexpr std::string_view KSHIDDeferredScreenUnblankCompleted = "KSHIDDeferredScreenUnblankCompleted";

using KSBacklightFactorCompletion = std::function<void()>;

// Clamps the factor to 0...1 (not a number: 1), passes it to the event server
// with the fade, and calls the completion when the fade has run (at once for
// a factor already applied, and for a request superseded by a newer one).
void _KSSetBacklightFactor(bool permanently, bool silently, KSBacklightFactorCompletion completion,
                           float factor, double duration);
void KSSetBacklightFactorWithFadeDuration(bool silently, KSBacklightFactorCompletion completion, float factor,
                                          double duration);
void KSSetBacklightFactorImmediately(bool permanently, float factor);
// The last requested factor; -1 before the first request.
float KSBacklightFactor();
// The factor last passed to the event server.
float KSAppliedBacklightFactor();
void KSSetBacklightFactorPending(float factor);

void KSSetScreenBlanked(bool blank);
bool KSScreenIsBlanked();

// Each sends only a change of what it last sent (UI locked starts true,
// pocket touches false).
void KSSetHIDUILockedState(bool locked);
void KSSetPocketTouchesExpected(bool expected);

// The lowest brightness the user's setting may reach, faded in 0.5 s on a
// tablet and 0.4 s elsewhere when animated.
void KSSetMinimumBrightnessLevel(bool animated, float level);
// Tells the event server which interface orientation the shell shows.
void KSSetDeviceInterfaceOrientation(TKInterfaceOrientation orientation);
// A menu key press (down, then up) for the application alone.
void KSSendMenuButtonToApplication(const std::string& bundleIdentifier, pid_t pid);

// Pocket states 1 (in a pocket) and 3 (face down on a table) cover the screen.
bool KSIsScreenObscuredInPocketState(std::int64_t pocketState);
