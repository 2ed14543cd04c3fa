#pragma once

// How well the device draws the search transition's live blur: 100 full,
// lower for reduced (then the transition fades a still blur instead). Full
// until set. Main thread.
long KSFSearchTransitionGraphicsQuality();
void KSFSetSearchTransitionGraphicsQuality(long quality);
