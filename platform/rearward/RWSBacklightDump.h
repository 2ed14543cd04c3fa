#pragma once

#include "foundation/Value.h"

// What the control channel's "dump backlight" shows: {"backlight", "brightness",
// "screen", "input" (RWSHIDUIState), "overlays": the state of each, and
// "history": the server's records of the backlight, brightness, screen,
// overlay and input-hint requests, oldest first}. Main thread.
Value RWSBacklightDumpValueForm();
