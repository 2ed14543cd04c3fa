#pragma once

#include "foundation/Logger.h"

// The icon model's log category ("com.orvane.kestrine", "Icon").
Logger& KSLogIcon();
