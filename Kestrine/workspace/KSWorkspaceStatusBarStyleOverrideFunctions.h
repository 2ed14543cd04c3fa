#pragma once

#include <cstdint>

// The status-bar style overrides (the bands of TKStatusBar) that the main
// workspace cancels now: the active alert's choice while one is up; without
// one (or ignoring it), none while applications are in front, else the
// recording band of an application that records without recording in the
// background (its band would stand for nothing once it left). Main thread
// only.
std::uint32_t KSWorkspaceStatusBarStyleOverridesToCancel();
std::uint32_t KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts();
