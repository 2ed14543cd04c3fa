#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class TKColor;

// How a lock overlay dims and blurs what lies behind it.
struct KSLockOverlayStyleProperties {
    std::shared_ptr<const TKColor> tintColor;
    double tintAlpha = 0;
    double blurRadius = 0;
};

// The overlay styles of the lock screens: 0 none, 1 the dark default, 2 a
// lighter dark, 3 a deep dark for alarms and blocked devices, 4 white. A
// device that cannot draw live blur (graphics quality below 100) gets no blur
// and a stronger tint instead. Unknown styles answer as style 0.
class KSLockOverlayStylePropertiesFactory final : public Object {
public:
    static std::shared_ptr<KSLockOverlayStylePropertiesFactory> overlayPropertiesFactoryWithStyle(std::int64_t style);
    explicit KSLockOverlayStylePropertiesFactory(std::int64_t style) : _style(style) {}

    std::int64_t style() const { return _style; }
    KSLockOverlayStyleProperties propertiesWithGraphicsQuality(long quality) const;
    // At the quality the device draws at.
    KSLockOverlayStyleProperties propertiesWithDeviceDefaultGraphicsQuality() const;

    std::string description() const override;

private:
    std::int64_t _style;
};
