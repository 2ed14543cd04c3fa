/*
 * Draws one or two batteries as a fill over frosted glass, both cut to the battery's shape by
 * masks, with text below. The constructor builds the pictures, and the makers then add them to the
 * view; labels come later, with the first text for their battery. Each text update also carries
 * the device's charge into the fill and asks for layout, where the sizes and places of the labels
 * are worked out. The number of batteries, fixed at construction, selects the layout, the fonts
 * and whether names and bolts exist at all.
 */
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenBatteryFillView.h"

#include "base/KSDeviceClass.h"
#include "base/KSImageHelpers.h"
#include "base/KSLog.h"
#include "base/KSResourceImage.h"
#include "homescreen/KSUIController.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "batterydevices/TQBatteryDevice.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKFontTextStyle.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"

#include <cmath>

namespace {

// An accessory's fill turns red at or under this charge.
constexpr int kExternalLowBatteryLevel = 20;

// The two-battery view's spacing, from the batteries' top down, phone / tablet.
struct DoubleBatteryMetrics {
    // Gap between the two pictures; it is also part of the outer container's width.
    double spaceBetweenBatteryImages;
    double batteryTopPadding;
    // Measured from the bottom of the pictures to the top of the bolt.
    double chargingBoltTopOffset;
    // Measured from the bottom of the pictures to the baseline given to the names.
    double deviceNameBaselineOffset;
    // Added below the accessory's name label, or to the name offset while that label does not
    // exist.
    double deviceChargeBaselineOffset;
};
constexpr DoubleBatteryMetrics kPhoneMetrics{15, 65, 5, 33, 20};
constexpr DoubleBatteryMetrics kTabletMetrics{20, 85, 10, 60, 20};

const DoubleBatteryMetrics& doubleBatteryMetrics() { return KSDeviceIsTablet() ? kTabletMetrics : kPhoneMetrics; }

double screenScale() { return TKScreen::mainScreen()->scale(); }

// Without settings the strength is 0; otherwise it is the date's strength for that style, so the
// battery texts match the date.
double labelStrength(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    return settings ? root->legibilitySettings()->dateStrengthForStyle(settings->style()) : 0;
}

bool isRightToLeft() {
    return TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
}

// The mirrored flag says that the artwork has a right-to-left variant; the suffix is added only
// when the application's layout also runs right to left.
std::string maskName(const char* name, bool mirrored) {
    return mirrored && isRightToLeft() ? std::string(name) + "-RTL" : std::string(name);
}

// A missing picture is logged and returned as null. Callers measure it through imageSize, which
// turns null into an empty size, so the battery then takes no room.
std::shared_ptr<TKImage> batteryImageNamed(const std::string& name) {
    auto image = KSResourceImageNamed("legacylock", name);
    if (!image)
        KSLogLock().error("Failed to load battery image '%{public}@'", name);
    return image;
}

Size imageSize(const std::shared_ptr<TKImage>& image) { return image ? image->size() : Size{}; }

std::shared_ptr<TKImageView> maskViewOfImage(const std::shared_ptr<TKImage>& image) {
    auto mask = std::make_shared<TKImageView>(image);
    mask->setFrame(Rect{Point{}, imageSize(image)});
    return mask;
}

// Halves in single precision, floored.
double floorHalf(double value) { return std::floor(static_cast<float>(value) * 0.5f); }

double roundPoint(double value) { return std::round(value); }

} // namespace

std::string KSLockScreenBatteryChargingView::maskImageNameForChargingBattery() {
    return maskName("LockScreenChargingBatteryMask", true);
}

std::string KSLockScreenBatteryChargingView::maskImageNameForInternalChargingBattery() {
    return maskName("LockScreenInternalChargingBatteryMask", true);
}

std::string KSLockScreenBatteryChargingView::maskImageNameForExternalChargingBattery() {
    return maskName("LockScreenExternalChargingBatteryMask", false);
}

std::shared_ptr<KSLockScreenBatteryChargingView>
KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery() {
    // Subviews are added only after make_shared returns, because no shared_ptr owns the view while
    // its constructor runs and shared_from_this cannot work there.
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

// The makers pass 1 or 2. Everything here is built detached from this view; _installSubviews
// attaches it afterwards.
KSLockScreenBatteryChargingView::KSLockScreenBatteryChargingView(std::size_t batteryCount) {
    setBackgroundColor(TKColor::clearColor());
    _batteries.resize(batteryCount);
    const auto backdropSettings =
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur);
    for (std::size_t index = 0; index < batteryCount; ++index) {
        auto& battery = _batteries[index];
        // The first battery is the device's own.
        const bool internal = index == 0;
        battery.image = batteryImageNamed(batteryCount == 1 ? maskImageNameForChargingBattery()
                                          : internal        ? maskImageNameForInternalChargingBattery()
                                                            : maskImageNameForExternalChargingBattery());
        const Rect frame{Point{}, imageSize(battery.image)};
        // The device's own battery takes its low level from the status bar, while an accessory
        // uses the limit of 20 defined above.
        battery.fill = std::make_shared<KSLockScreenBatteryFillView>(
            frame, internal, internal ? TKStatusBar::kLowBatteryLevel : kExternalLowBatteryLevel);
        battery.fill->setBackgroundColor(TKColor::clearColor());
        // The mask views are kept in the battery record because only their layers are handed on;
        // fill and backdrop get one each.
        battery.fillMask = maskViewOfImage(battery.image);
        battery.fill->layer()->setMask(battery.fillMask->layer());
        battery.backdrop = std::make_shared<TKBackdropView>(frame);
        backdropSettings->applyToBackdropView(*battery.backdrop);
        // Both batteries' glass takes the shape of its own picture.
        battery.backdropMask = maskViewOfImage(battery.image);
        battery.backdrop->layer()->setMask(battery.backdropMask->layer());
        battery.container = std::make_shared<TKView>(frame);
        battery.container->setBackgroundColor(TKColor::clearColor());
        battery.container->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        battery.container->setClipsToBounds(true);
        // The glass goes in first so that the fill is drawn over it.
        battery.container->addSubview(battery.backdrop);
        battery.container->addSubview(battery.fill);
        // The presence of this indicator is what later marks a battery of the two-battery view:
        // text updates create a name label only where it exists.
        if (batteryCount > 1) {
            battery.chargingIndicator = std::make_shared<TKImageView>(
                KSResourceImageNamed("legacylock", kChargingBoltImageName));
            // Hidden until a text update brings a device that is charging.
            battery.chargingIndicator->setAlpha(0);
        }
    }
    if (batteryCount == 1) {
        // With one battery the outer container and the battery's own container are the same view,
        // so moving or fading one does the same to the other.
        _batteryContainerView = _batteries.front().container;
    } else {
        // The width is both pictures plus the gap, so pictures 100 and 40 wide on a phone give 100
        // + 40 + 15 = 155. The height follows the device's own battery alone.
        const Size internal = imageSize(_batteries[0].image);
        const Size external = imageSize(_batteries[1].image);
        _batteryContainerView = std::make_shared<TKView>(
            Rect::make(0, 0, internal.width + external.width + doubleBatteryMetrics().spaceBetweenBatteryImages,
                       internal.height));
        _batteryContainerView->setBackgroundColor(TKColor::clearColor());
        for (const auto& battery : _batteries)
            _batteryContainerView->addSubview(battery.container);
    }
    // The pictures start invisible and wait for setBatteryVisible.
    _batteryContainerView->setAlpha(0);
}

void KSLockScreenBatteryChargingView::_installSubviews() {
    addSubview(_batteryContainerView);
    // Bolts are direct subviews of this view, not of the battery container, so setBatteryVisible
    // does not change their alpha.
    for (const auto& battery : _batteries) {
        if (battery.chargingIndicator)
            addSubview(battery.chargingIndicator);
    }
}

// Only two batteries on a phone, where the texts stand side by side in little width, use the
// footnote font.
std::shared_ptr<const TKFont> KSLockScreenBatteryChargingView::_chargePercentFont() const {
    return _batteries.size() == 1 || KSDeviceIsTablet()
               ? KSFFoyerViewMetrics::timeSubtitleFont()
               : TKPreferredFontForTextStyle(TKFontTextStyleFootnote);
}

// Labels start with the settings held at that moment; setLegibilitySettings updates them from then
// on.
std::shared_ptr<KSUILegibilityLabel> KSLockScreenBatteryChargingView::_newLabel() const {
    auto label = std::make_shared<KSUILegibilityLabel>(_legibilitySettings, labelStrength(_legibilitySettings));
    label->setFont(_chargePercentFont());
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

void KSLockScreenBatteryChargingView::setBatteryVisible(bool visible) {
    _batteryContainerView->setAlpha(visible ? 1 : 0);
    setNeedsLayout();
}

void KSLockScreenBatteryChargingView::setLegibilitySettings(
    std::shared_ptr<const TKLegibilitySettings> settings) {
    // The pointer comparison also covers null against null. Equal values stop here, which spares
    // tinting the bolt pictures again.
    if (settings == _legibilitySettings ||
        (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    // Stored before anything else reads it: the parameter is empty after the move, so the lines
    // below must use the member.
    _legibilitySettings = std::move(settings);
    const double strength = labelStrength(_legibilitySettings);
    const auto bolt = KSResourceImageNamed("legacylock", kChargingBoltImageName);
    // Without settings there is no tint, and the bolts keep the picture they already have.
    const auto tint = _legibilitySettings ? _legibilitySettings->primaryColor() : nullptr;
    for (const auto& battery : _batteries) {
        for (const auto& label : {battery.chargeLabel, battery.nameLabel}) {
            if (label) {
                label->setLegibilitySettings(_legibilitySettings);
                label->setStrength(strength);
            }
        }
        // The bolt is a template, drawn in the settings' primary colour.
        if (battery.chargingIndicator && bolt && tint)
            battery.chargingIndicator->setImage(KSImageFilledWithColor(bolt, *tint));
    }
}

void KSLockScreenBatteryChargingView::setPrimaryBatteryTextForBattery(
    const std::string& text, const std::shared_ptr<const TQBatteryDevice>& battery) {
    _setBatteryTextForBattery(0, text, battery);
}

void KSLockScreenBatteryChargingView::setSecondaryBatteryTextForBattery(
    const std::string& text, const std::shared_ptr<const TQBatteryDevice>& battery) {
    // Checked here because the shared helper indexes the batteries without a range check.
    if (_batteries.size() > 1) {
        _setBatteryTextForBattery(1, text, battery);
    }
}

void KSLockScreenBatteryChargingView::_setBatteryTextForBattery(
    std::size_t index, const std::string& text, const std::shared_ptr<const TQBatteryDevice>& device) {
    auto& battery = _batteries[index];
    // Created on the first text, so a battery that has not been reported yet has no label and
    // layout skips it.
    if (!battery.chargeLabel) {
        battery.chargeLabel = _newLabel();
        addSubview(battery.chargeLabel);
    }
    battery.chargeLabel->setText(text);
    // A null device counts as 0 percent, which also empties the fill.
    battery.chargePercentage = device ? device->percentCharge() : 0;
    battery.fill->setChargePercentage(battery.chargePercentage);
    if (battery.chargingIndicator) {
        // The device's own battery is named once, by the kind of device; an accessory by its own name.
        if (!battery.nameLabel) {
            battery.nameLabel = _newLabel();
            addSubview(battery.nameLabel);
            if (index == 0)
                battery.nameLabel->setText(SWPlatform::sharedInstance()->localizedProductName());
        }
        // Written on every update, since the accessory's name may differ between reports; a null
        // device clears it.
        if (index > 0)
            battery.nameLabel->setText(device ? device->name() : std::string());
        // The alpha is set to exactly 0 or 1, which lets isChargingIndicatorVisibleAtIndex compare
        // it with 1.
        battery.chargingIndicator->setAlpha(device && device->isCharging() ? 1 : 0);
    }
    // New text can change a label's width, and labels are sized and centred only during layout.
    setNeedsLayout();
}

std::string KSLockScreenBatteryChargingView::chargeTextAtIndex(std::size_t index) const {
    // An index out of range and a battery without a label both give an empty string.
    return index < _batteries.size() && _batteries[index].chargeLabel ? _batteries[index].chargeLabel->text()
                                                                      : std::string();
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
           _batteries[index].chargingIndicator->alpha() == 1;
}

void KSLockScreenBatteryChargingView::setAlignmentPercent(double percent) {
    _alignmentPercent = percent;
    setNeedsLayout();
}

// With two batteries the containers lie inside the outer one, so its origin is added: a container
// at x 55 in an outer container at x 82 gives 137. A single container already lies in this view's
// coordinates. An index out of range gives the null rectangle.
Rect KSLockScreenBatteryChargingView::batteryFrameAtIndex(std::size_t index) const {
    if (index >= _batteries.size())
        return Rect::null();
    Rect frame = _batteries[index].container->frame();
    if (_batteries.size() > 1) {
        frame.origin.x += _batteryContainerView->frame().origin.x;
        frame.origin.y += _batteryContainerView->frame().origin.y;
    }
    return frame;
}

void KSLockScreenBatteryChargingView::layoutSubviews() {
    KSFoyerViewBase::layoutSubviews();
    if (_batteries.size() > 1)
        _layoutDoubleBattery();
    else
        _layoutSingleBattery();
}

void KSLockScreenBatteryChargingView::_layoutSingleBattery() {
    const double scale = screenScale();
    const Rect bounds = this->bounds();
    const Battery& battery = _batteries.front();
    const Size size = imageSize(battery.image);
    // Centred on the capital height of the clock's digits.
    const double baseline = KSFFoyerViewMetrics::timeLabelBaselineY();
    const double capHeight = KSFFoyerViewMetrics::timeFont()->capHeight();
    // With a baseline at 100, a capital height of 60 and a picture 40 high, y is 40 + 10 = 50; the
    // picture spans 50 to 90 and shares its centre, 70, with the digits.
    const double y = FloorToScale((baseline - capHeight) + (capHeight - size.height) * 0.5, scale);
    // The battery's nose sits outside its body, so the body is what is aligned.
    const double nose = FloorToScale(KSDeviceIsTablet() ? 2.5 : 3, scale);
    // The percent maps -1 to 0, and 0 to half of the free width. On a phone 320 wide with a
    // picture 100 wide, 0 gives 110 + 3 = 113 and -1 gives 3.
    const double x =
        FloorToScale((_alignmentPercent + 1) * (bounds.size.width - size.width) * 0.5, scale) + nose;
    battery.container->setFrame(Rect{Point{x, y}, size});
    if (const auto& label = battery.chargeLabel) {
        label->sizeToFit();
        Rect frame = label->frame();
        // Subtracting the ascender turns the wanted baseline into the label's top edge.
        frame.origin.y = KSFFoyerViewMetrics::timeSubtitleBaselineY() - label->font()->ascender();
        // The text stays centred in the view whatever the alignment percent, which moves only the
        // picture.
        frame.origin.x = RoundToScale(bounds.origin.x + (bounds.size.width - frame.size.width) * 0.5, scale);
        label->setFrame(RoundToScale(frame, scale));
    }
}

void KSLockScreenBatteryChargingView::_layoutDoubleBattery() {
    const DoubleBatteryMetrics& metrics = doubleBatteryMetrics();
    const Rect bounds = this->bounds();
    Rect outer = _batteryContainerView->frame();
    // In a view 320 wide, an outer container 155 wide leaves 165, and half of that floors to x 82.
    outer.origin = Point{floorHalf(bounds.size.width - outer.size.width), metrics.batteryTopPadding};
    _batteryContainerView->setFrame(outer);
    // The accessory's battery comes first in left-to-right layouts.
    const Battery& internal = _batteries[0];
    const Battery& external = _batteries[1];
    const bool rtl = _shouldReverseLayoutDirection();
    const Battery& first = rtl ? internal : external;
    const Battery& second = rtl ? external : internal;
    // Only origins change here; the sizes stay those of the pictures. The second battery starts
    // after the first one's width plus the gap.
    first.container->setFrame(Rect{Point{}, first.container->frame().size});
    second.container->setFrame(Rect{Point{first.container->frame().size.width + metrics.spaceBetweenBatteryImages, 0},
                                    second.container->frame().size});
    const double bottom = outer.origin.y + outer.size.height;
    // Floors half of the label's width, not the result: a battery at x 100, 40 wide, with a label
    // 25 wide gives 120 - 12 = 108.
    const auto centredOn = [](const Rect& battery, const Rect& frame) {
        return battery.origin.x + battery.size.width * 0.5 - floorHalf(frame.size.width);
    };
    const auto textY = [](const KSUILegibilityLabel& label, double baseline) {
        const auto& font = *label.font();
        return roundPoint(baseline - std::ceil(font.descender()) - font.leading());
    };
    // Starting value for when the accessory has no name label yet: 33 + 20 = 53 below the pictures
    // on a phone, 60 + 20 = 80 on a tablet.
    double chargeBaseline = bottom + metrics.deviceNameBaselineOffset + metrics.deviceChargeBaselineOffset;
    for (const Battery* battery : {&external, &internal}) {
        // Reads the container frames set above, so the batteries must be placed before this loop
        // runs.
        const Rect frame = batteryFrameAtIndex(battery == &internal ? 0 : 1);
        Rect bolt = battery->chargingIndicator->frame();
        bolt.origin = Point{centredOn(frame, bolt), bottom + metrics.chargingBoltTopOffset};
        battery->chargingIndicator->setFrame(bolt);
        if (const auto& name = battery->nameLabel) {
            name->sizeToFit();
            Rect nameFrame = name->frame();
            nameFrame.origin = Point{centredOn(frame, nameFrame), textY(*name, bottom + metrics.deviceNameBaselineOffset)};
            name->setFrame(nameFrame);
            // The accessory's name label alone sets the line for both charges: on a phone, a label
            // at y 150 and 20 high puts it at 150 + 20 + 20 = 190.
            if (battery == &external)
                chargeBaseline = nameFrame.origin.y + nameFrame.size.height + metrics.deviceChargeBaselineOffset;
        }
    }
    // A second pass, because the baseline is settled only after the names are placed, and both
    // charge texts share it.
    for (const Battery* battery : {&external, &internal}) {
        const Rect frame = batteryFrameAtIndex(battery == &internal ? 0 : 1);
        if (const auto& charge = battery->chargeLabel) {
            charge->sizeToFit();
            Rect chargeFrame = charge->frame();
            chargeFrame.origin = Point{centredOn(frame, chargeFrame), textY(*charge, chargeBaseline)};
            charge->setFrame(chargeFrame);
        }
    }
}

// False for an accessory, and also while the home screen's controller does not exist yet.
bool ks_supportsDetailedBatteryMetrics(const TQBatteryDevice& battery) {
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    return battery.isInternal() && controller && controller->supportsDetailedBatteryCapacity();
}
