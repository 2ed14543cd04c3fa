#include "kestrineuiservices/KSUICommon.h"

#include "deviceinfo/DeviceInfo.h"

namespace {
constexpr long kFullGraphicsQuality = 100;
// The device's graphics quality, when it draws with less than the full one
// (an integer from 0 to 100).
constexpr std::string_view kGraphicsQualityCapability = "graphics-quality";
} // namespace

void KSUICommonInitialize() {}

long KSUIGraphicsQuality() {
    const auto quality = DeviceInfo::capabilityAnswer(kGraphicsQualityCapability).asInteger();
    return quality && *quality >= 0 && *quality <= kFullGraphicsQuality ? static_cast<long>(*quality)
                                                                         : kFullGraphicsQuality;
}
