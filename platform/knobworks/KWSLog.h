#pragma once

#include "foundation/Logger.h"

// The log category of the editing modules and the settings controller.
Logger& KWSLog();
