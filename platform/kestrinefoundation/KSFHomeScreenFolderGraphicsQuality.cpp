/*
 * Holds one process-wide folder drawing quality, 100 until set; the setter stores what it is
 * given, with no range check.
 */
#include "kestrinefoundation/KSFHomeScreenFolderGraphicsQuality.h"

namespace {

constexpr long kFullGraphicsQuality = 100;
long gHomeScreenFolderGraphicsQuality = kFullGraphicsQuality;

} // namespace

long KSFHomeScreenFolderGraphicsQuality() { return gHomeScreenFolderGraphicsQuality; }

void KSFSetHomeScreenFolderGraphicsQuality(long quality) { gHomeScreenFolderGraphicsQuality = quality; }
