#pragma once

#include "foundation/Logger.h"

// The host's log of the workspace: what the system application decides about
// the screens, from its start-up orientation on.
Logger& WKLogWorkspace();
