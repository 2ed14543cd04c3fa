#pragma once

#include "foundation/Logger.h"

// The launch-image library's category for storing and choosing snapshots.
Logger& VGLogSnapshot();
