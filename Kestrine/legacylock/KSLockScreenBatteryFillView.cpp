/*
 * Works out the bar's colour and rectangle afresh on each draw from the stored percentage, so
 * changing the charge only has to store it and ask for a redraw.
 */
#include "legacylock/KSLockScreenBatteryFillView.h"

#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"

#include <cmath>

KSLockScreenBatteryFillView::KSLockScreenBatteryFillView(const Rect& frame, bool isInternalBattery,
                                                         std::int64_t lowBatteryLevel)
    : TKView(frame), _lowBatteryLevel(lowBatteryLevel), _isInternalBattery(isInternalBattery) {}

void KSLockScreenBatteryFillView::setChargePercentage(std::int64_t percentage) {
    _chargePercentage = percentage;
    setNeedsDisplay();
}

std::shared_ptr<const TKColor> KSLockScreenBatteryFillView::fillColor() const {
    // Battery saver is asked about at draw time and outranks the level, so an internal battery
    // under the low level is still yellow then. The comparison below is strict: with a low level
    // of 20, a charge of 20 is red and 21 is green.
    const auto& models = KSShellServices::current().icons().modelsHost();
    if (_isInternalBattery && models && models->isBatterySaverModeActive())
        return TKColor::withRedGreenBlueAlpha(1, 0.8, 0, 1);
    return _chargePercentage > _lowBatteryLevel ? TKColor::withRedGreenBlueAlpha(0.3, 0.85, 0.39, 1)
                                                : TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1);
}

Rect KSLockScreenBatteryFillView::fillRectForRect(const Rect& rect) const {
    // Rounded down to a whole point: 50 percent of a width of 23 is 11.5 and gives 11.
    const float width = std::floor(static_cast<float>(rect.size.width) * static_cast<float>(_chargePercentage) / 100.0f);
    // The device's own battery fills from the leading edge, an accessory's from the trailing one.
    const bool fromRight = _shouldReverseLayoutDirection() == _isInternalBattery;
    // The right edge stays fixed: with x 0, width 23 and a bar of 11, the bar starts at 12.
    const double x = fromRight ? rect.origin.x + rect.size.width - width : rect.origin.x;
    return Rect{Point{x, rect.origin.y}, Size{width, rect.size.height}};
}

void KSLockScreenBatteryFillView::drawRect(const Rect& rect) {
    const auto context = TKGraphicsGetCurrentContext();
    if (!context)
        return;
    context->setFillColor(*fillColor());
    context->fillRect(fillRectForRect(rect));
}
