#pragma once

// How well the device redraws the cover's presentation while content
// scrolls: 100 full (every scroll step), lower for reduced (every tenth step).
// Full until set. Main thread.
long KSFFoyerPresentationGraphicsQuality();
void KSFSetFoyerPresentationGraphicsQuality(long quality);
