#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenBatteryFillView.h"

#include "core/KSUIController.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "batterydevices/TQBatteryDevice.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kChargeFontSize = 20.0;
constexpr double kNameFontSize = 15.0;
constexpr double kIndicatorSize = 12.0;
constexpr double kBatteryOutlineInset = 3.0;
// An accessory's fill turns red at or under this charge.
constexpr int kExternalLowBatteryLevel = 20;

double labelStrength(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    const auto root = KSPrototypeController::sharedInstance()->rootSettings();
    return settings ? root->legibilitySettings()->dateStrengthForStyle(settings->style()) : 0;
}

std::shared_ptr<KSUILegibilityLabel> newLabel(double fontSize) {
    auto label = std::make_shared<KSUILegibilityLabel>(nullptr, 0);
    label->setFont(TKFont::systemFontOfSize(fontSize));
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

} // namespace

std::shared_ptr<KSLockScreenBatteryChargingView>
KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery() {
    auto view = std::make_shared<KSLockScreenBatteryChargingView>(1);
    view->_installSubviews();
    return view;
}

std::shared_ptr<KSLockScreenBatteryChargingView>
KSLockScreenBatteryChargingView::batteryChargingViewWithDoubleBattery() {
    auto view = std::make_shared<KSLockScreenBatteryChargingView>(2);
    view->_installSubviews();
    return view;
}

KSLockScreenBatteryChargingView::KSLockScreenBatteryChargingView(std::size_t batteryCount) {
    setBackgroundColor(TKColor::clearColor());
    _batteries.resize(batteryCount);
    for (auto& battery : _batteries) {
        battery.outline = std::make_shared<TKView>();
        battery.outline->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.25));
        battery.outline->setAlpha(0);
        // The first battery is the device's own.
        const bool internal = &battery == &_batteries.front();
        battery.fill = std::make_shared<KSLockScreenBatteryFillView>(
            Rect{}, internal, internal ? TKStatusBar::kLowBatteryLevel : kExternalLowBatteryLevel);
        battery.fill->setBackgroundColor(TKColor::clearColor());
        battery.outline->addSubview(battery.fill);
        battery.chargeLabel = newLabel(kChargeFontSize);
        if (batteryCount > 1) {
            battery.nameLabel = newLabel(kNameFontSize);
            battery.chargingIndicator = std::make_shared<TKView>();
            battery.chargingIndicator->setBackgroundColor(TKColor::whiteColor());
            battery.chargingIndicator->setHidden(true);
        }
    }
}

void KSLockScreenBatteryChargingView::_installSubviews() {
    for (const auto& battery : _batteries) {
        for (const auto& view : {battery.outline, battery.nameLabel ? std::static_pointer_cast<TKView>(battery.nameLabel)
                                                                   : nullptr,
                                 std::static_pointer_cast<TKView>(battery.chargeLabel), battery.chargingIndicator}) {
            if (view) {
                addSubview(view);
            }
        }
    }
}

void KSLockScreenBatteryChargingView::setBatteryVisible(bool visible) {
    _batteryVisible = visible;
    for (const auto& battery : _batteries) {
        battery.outline->setAlpha(visible ? 1 : 0);
    }
    setNeedsLayout();
}

void KSLockScreenBatteryChargingView::setLegibilitySettings(
    std::shared_ptr<const TKLegibilitySettings> settings) {
    if (settings == _legibilitySettings ||
        (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = std::move(settings);
    const double strength = labelStrength(_legibilitySettings);
    for (const auto& battery : _batteries) {
        for (const auto& label : {battery.chargeLabel, battery.nameLabel}) {
            if (label) {
                label->setLegibilitySettings(_legibilitySettings);
                label->setStrength(strength);
            }
        }
    }
}

void KSLockScreenBatteryChargingView::setPrimaryBatteryTextForBattery(
    const std::string& text, const std::shared_ptr<const TQBatteryDevice>& battery) {
    _setBatteryTextForBattery(0, text, battery);
}

void KSLockScreenBatteryChargingView::setSecondaryBatteryTextForBattery(
    const std::string& text, const std::shared_ptr<const TQBatteryDevice>& battery) {
    if (_batteries.size() > 1) {
        _setBatteryTextForBattery(1, text, battery);
    }
}

void KSLockScreenBatteryChargingView::_setBatteryTextForBattery(
    std::size_t index, const std::string& text, const std::shared_ptr<const TQBatteryDevice>& device) {
    auto& battery = _batteries[index];
    battery.chargeLabel->setText(text);
    battery.chargePercentage = device ? device->percentCharge() : 0;
    battery.fill->setChargePercentage(battery.chargePercentage);
    if (battery.nameLabel) {
        battery.nameLabel->setText(device ? device->name() : std::string());
        battery.chargingIndicator->setHidden(!(device && device->isCharging()));
    }
    setNeedsLayout();
}

std::string KSLockScreenBatteryChargingView::chargeTextAtIndex(std::size_t index) const {
    return index < _batteries.size() ? _batteries[index].chargeLabel->text() : std::string();
}

std::string KSLockScreenBatteryChargingView::nameAtIndex(std::size_t index) const {
    return index < _batteries.size() && _batteries[index].nameLabel ? _batteries[index].nameLabel->text()
                                                                    : std::string();
}

int KSLockScreenBatteryChargingView::chargePercentageAtIndex(std::size_t index) const {
    return index < _batteries.size() ? _batteries[index].chargePercentage : 0;
}

bool KSLockScreenBatteryChargingView::isChargingIndicatorVisibleAtIndex(std::size_t index) const {
    return index < _batteries.size() && _batteries[index].chargingIndicator &&
           !_batteries[index].chargingIndicator->isHidden();
}

void KSLockScreenBatteryChargingView::setAlignmentPercent(double percent) {
    _alignmentPercent = percent;
    setNeedsLayout();
}

Rect KSLockScreenBatteryChargingView::batteryFrameAtIndex(std::size_t index) const {
    return index < _batteries.size() ? _batteries[index].outline->frame() : Rect::null();
}

void KSLockScreenBatteryChargingView::layoutSubviews() {
    KSFoyerViewBase::layoutSubviews();
    const Rect bounds = this->bounds();
    const double count = static_cast<double>(_batteries.size());
    const double totalWidth = count * kBatteryWidth + (count - 1) * kBatterySpacing;
    // One battery follows the alignment; two sit centred, the accessory's
    // first in left-to-right layouts and the device's own first right to left.
    double x = count > 1 ? std::round((bounds.size.width - totalWidth) / 2)
                         : std::floor((_alignmentPercent + 1) * (bounds.size.width - totalWidth) * 0.5);
    const double y = std::round(bounds.size.height / 2 - kBatteryHeight);
    std::vector<const Battery*> order;
    for (const auto& battery : _batteries)
        order.push_back(&battery);
    if (!_shouldReverseLayoutDirection())
        std::reverse(order.begin(), order.end());
    for (const Battery* entry : order) {
        const Battery& battery = *entry;
        battery.outline->setFrame(Rect{Point{x, y}, Size{kBatteryWidth, kBatteryHeight}});
        battery.fill->setFrame(Rect{Point{kBatteryOutlineInset, kBatteryOutlineInset},
                                    Size{kBatteryWidth - 2 * kBatteryOutlineInset,
                                         kBatteryHeight - 2 * kBatteryOutlineInset}});
        double textY = y + kBatteryHeight + kTextSpacing;
        // One battery's text may take the whole width; two share it.
        const double textWidth = count > 1 ? kBatteryWidth + kBatterySpacing : bounds.size.width;
        const double textX = count > 1 ? x - kBatterySpacing / 2 : bounds.origin.x;
        if (battery.nameLabel) {
            const Size name = battery.nameLabel->sizeThatFits(Size{textWidth, bounds.size.height});
            battery.nameLabel->setFrame(Rect{Point{textX, textY}, Size{textWidth, name.height}});
            textY += name.height;
            battery.chargingIndicator->setFrame(
                Rect{Point{x + kBatteryWidth - kIndicatorSize, y - kIndicatorSize - 4},
                     Size{kIndicatorSize, kIndicatorSize}});
        }
        const Size charge = battery.chargeLabel->sizeThatFits(Size{textWidth, bounds.size.height});
        battery.chargeLabel->setFrame(Rect{Point{textX, textY}, Size{textWidth, charge.height}});
        x += kBatteryWidth + kBatterySpacing;
    }
}

bool ks_supportsDetailedBatteryMetrics(const TQBatteryDevice& battery) {
    const auto controller = KSUIController::sharedInstanceIfExists();
    return battery.isInternal() && controller && controller->supportsDetailedBatteryCapacity();
}
