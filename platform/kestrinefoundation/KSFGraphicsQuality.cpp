/*
 * Holds one process-wide quality value, 100 until set; the setter stores a number as given, with
 * no clamping or notice.
 */
#include "kestrinefoundation/KSFGraphicsQuality.h"

namespace {

constexpr long kFullGraphicsQuality = 100;
long gSearchTransitionGraphicsQuality = kFullGraphicsQuality;

} // namespace

long KSFSearchTransitionGraphicsQuality() { return gSearchTransitionGraphicsQuality; }

void KSFSetSearchTransitionGraphicsQuality(long quality) { gSearchTransitionGraphicsQuality = quality; }
