#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The workspace's link to the platform's power management. Main thread only.

// Posted in process, without object, when the system goes to sleep and when
// it woke again (or did not go after all).
inline constexpr std::string_view KSWorkspaceWillSleepNotification = "KSWorkspaceWillSleepNotification";
inline constexpr std::string_view KSWorkspaceDidWakeFromSleepNotification =
    "KSWorkspaceDidWakeFromSleepNotification";

// Marks system boot as complete, once: tells the root power domain, takes the
// system's sleep and wake messages from now on, lets the system idle-sleep
// (unless the power preferences disable it) and holds idle sleep off until
// the first allow leaves no reason. Logged to the host's workspace category.
void KSWorkspaceNoteSystemBootComplete();
// false until KSWorkspaceNoteSystemBootComplete; until then the workspace counts
// as busy and never as idle.
bool KSWorkspaceIsSystemBootComplete();
bool KSWorkspaceIsSystemGoingToSleep();
bool KSWorkspaceIsSystemPoweringOn();
// Idle sleep is held off while any reason prevents it. After boot a reason is
// required.
void KSWorkspaceSetPreventIdleSleepForReason(bool prevent, const std::optional<std::string>& reason);
// One of the system's power messages (SystemPower).
void KSWorkspaceHandleSystemPowerMessage(std::uint32_t message, std::intptr_t notificationID);

// On each wake, while the sound preferences ask for it, the wake sound plays
// (from the internal settings bundle of the resources).
std::string KSWorkspaceWakeSoundPath();
bool KSWorkspaceIsPlayingWakeSound();

// While power events are tracked, each sleep and wake adds an entry to the
// history (at most kKSWorkspaceSleepWakeHistoryLimit, oldest first): "time",
// "type" ("Sleep" or "Wake"), the kernel's wake "reason" when it gives one,
// and the "usage" and "standby" times then. Turning tracking off forgets it.
inline constexpr std::size_t kKSWorkspaceSleepWakeHistoryLimit = 400;
void KSWorkspaceSetTracksPowerEvents(bool tracks);
// While power events are tracked, the system's scheduled power events are
// collected each time they change, by time ("%f" of the seconds since the
// reference date): an event joins its time's list unless one there was
// scheduled by the same scheduler.
void KSWorkspaceRecordScheduledPowerEvents();
// The collected events: a dictionary of arrays; none while not tracking.
Value KSWorkspaceCopyScheduledPowerEvents();
// An array of the entries; none when there is no history.
Value KSWorkspaceCopySleepWakeHistory();

// Battery usage since the last full charge: awake time ("usage") and standby
// time, counted by two clocks once usage is tracked (from stored values at
// launch, or after a reset). Times are seconds.

// At launch: when the preferences hold a stored usage and standby time, they
// become the current ones, the clocks start and the stored values are cleared.
void KSWorkspaceLoadUsageDefaults();
// Stores the standby time, usage time and partial-charge flag for the next
// start, when there is usage to keep and the standby clock runs.
void KSWorkspaceSaveUsageDefaults();
// Starts the clocks that are not running, once usage is tracked.
void KSWorkspaceStartUsageClocks();
// After a full charge: logs a usage line, then counts from zero with both
// clocks stopped until KSWorkspaceStartUsageClocks; usage is tracked from now on.
void KSWorkspaceResetUsageAfterCharge();
// Logs a usage line for external power coming or going.
void KSWorkspaceLogUsageForPowerSourceChange(bool externalPowerConnected);
// The usage log: an existing "general.log" in the support-log folder of the
// home's Library/Logs, never created. Each line holds the date, why it was
// written (1 reset after a full charge, 2 power connected, 3 disconnected),
// the usage and standby times, the battery percentage, voltage and current
// (-1 when unknown). Lines other than disconnections need a minute of usage.
std::string KSWorkspaceUsageLogPath();
// The usage time, brought up to date.
double KSWorkspaceUsageTime();
double KSWorkspaceStandbyTime();
// The usage time as a duration text; none while it is zero.
std::optional<std::string> KSWorkspaceFormattedUsageTime();
bool KSWorkspaceIsTrackingUsage();
bool KSWorkspaceHasChargedPartially();
void KSWorkspaceSetHasChargedPartially(bool charged);
