#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class TKColor;

// How full one battery of the charging view is: a bar of the charge's share
// of the width, green above the low level, red at or under it, and yellow for
// the device's own battery while low-power mode is on. The device's own
// battery fills from the leading edge, an accessory's from the trailing one.
// Its layer mask (the battery picture) cuts the bar to the battery's shape.
class KSLockScreenBatteryFillView final : public TKView {
public:
    KSLockScreenBatteryFillView(const Rect& frame, bool isInternalBattery, std::int64_t lowBatteryLevel);

    std::int64_t chargePercentage() const { return _chargePercentage; }
    void setChargePercentage(std::int64_t percentage);
    std::int64_t lowBatteryLevel() const { return _lowBatteryLevel; }
    bool isInternalBattery() const { return _isInternalBattery; }

    // The colour and the part of `rect` the bar fills.
    std::shared_ptr<const TKColor> fillColor() const;
    Rect fillRectForRect(const Rect& rect) const;

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    std::int64_t _chargePercentage = 0;
    std::int64_t _lowBatteryLevel;
    bool _isInternalBattery;
};
