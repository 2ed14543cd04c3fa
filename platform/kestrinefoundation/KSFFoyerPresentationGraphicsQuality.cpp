/*
 * Keeps one process-wide quality value behind a getter and a setter.
 */
#include "kestrinefoundation/KSFFoyerPresentationGraphicsQuality.h"

#include "foundation/SingletonRegistry.h"

namespace {

constexpr long kFullQuality = 100;

long& quality() {
    static long value = [] {
        // Registered once, on first use, so that a registry reset restores full quality.
        SingletonRegistry::registerReset([] { quality() = kFullQuality; });
        return kFullQuality;
    }();
    return value;
}

} // namespace

long KSFFoyerPresentationGraphicsQuality() { return quality(); }

void KSFSetFoyerPresentationGraphicsQuality(long value) { quality() = value; }
