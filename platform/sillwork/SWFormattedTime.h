#pragma once

#include "foundation/Date.h"

#include <string>

// A duration as a clock reads it: "m:ss" below an hour ("0:05", "59:59"),
// "h:mm:ss" from an hour on ("1:00:00", "26:03:01"; hours do not wrap into
// days). Fractions of a second are dropped; a negative duration gets a minus
// sign ("-0:05"); a value that is not finite reads "0:00".
std::string SWFormattedTimeFromSeconds(TimeInterval seconds);
