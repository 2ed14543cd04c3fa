#pragma once

#include "foundation/Logger.h"

// The log of the display layout: its elements, transitions and publications.
Logger& WKLogDisplayLayout();
