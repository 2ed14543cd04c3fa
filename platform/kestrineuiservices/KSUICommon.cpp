#include "kestrineuiservices/KSUICommon.h"

namespace {
constexpr long kFullGraphicsQuality = 100;
} // namespace

void KSUICommonInitialize() {}

long KSUIGraphicsQuality() {
    return kFullGraphicsQuality;
}
