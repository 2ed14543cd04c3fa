#pragma once

#include "foundation/Logger.h"

// The icon artwork's log ("com.orvane.iconartwork", "Artwork").
Logger& IALogArtwork();
