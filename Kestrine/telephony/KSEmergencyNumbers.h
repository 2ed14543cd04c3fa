#pragma once

#include <string_view>

// Whether `number` (as dialled: spaces, dashes, dots and brackets are
// ignored) is one of the numbers every phone treats as an emergency call,
// with or without a SIM: 112, 911, 000, 08, 110, 118, 119 and 999.
bool KSIsEmergencyNumber(std::string_view number);
