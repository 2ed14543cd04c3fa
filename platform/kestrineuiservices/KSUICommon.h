#pragma once

// The UI services library's process-wide set-up and device answers.

// The library's per-process set-up, run by the shell's common initializer
// before anything else; safe to call again. Nothing of it is needed on this
// platform yet.
void KSUICommonInitialize();

// The device's graphics quality: 100 for full quality, 10 for the low level
// that drops blurs and vibrancy. A device draws at full quality unless its
// capability "graphics-quality" says less.
long KSUIGraphicsQuality();
