#pragma once

// The UI library's graphics quality (100 full, lower for reduced).
long KSGraphicsQuality();
