/*
 * Forwards to the UI library, whose header callers needn't include.
 */
#include "base/KSGraphicsQuality.h"

#include "kestrineuiservices/KSUICommon.h"

long KSGraphicsQuality() {
    return KSUIGraphicsQuality();
}
