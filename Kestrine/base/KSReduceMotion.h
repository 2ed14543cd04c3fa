#pragma once

// Whether the accessibility setting that reduces motion is on.
bool KSReduceMotionEnabled();
