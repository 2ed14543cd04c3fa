#pragma once

#include "foundation/Date.h"

#include <string>

// The greeting of the day's first wake at `date`, by the part of the day it
// falls in, with the owner's short name from their own contact card when
// there is one ("Good morning, Ann"), else without.
std::string KSFirstWakeGreetingString(Date date);
