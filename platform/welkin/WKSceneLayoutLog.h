#pragma once

#include "foundation/Logger.h"

// The host's log of the scene layouts: how the system application moves the
// scenes of a display from one layout to the next.
Logger& WKLogSceneLayout();
