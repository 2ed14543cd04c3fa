#pragma once

#include "cover/KSFoyerViewBase.h"

#include <memory>
#include <string>
#include <vector>

class KSLockScreenBatteryFillView;
class TKBackdropView;
class TKFont;
class TKImage;
class TKImageView;
class KSUILegibilityLabel;
class TKLegibilitySettings;
class TQBatteryDevice;

// The lock screen's picture of how full the batteries are while the device
// charges: one battery filled to its charge with the charge text under it,
// or two side by side (the device's own and an accessory's), each with its
// name, charge text and a charging bolt while it charges. Main thread.
class KSLockScreenBatteryChargingView : public KSFoyerViewBase {
public:
    static std::shared_ptr<KSLockScreenBatteryChargingView> batteryChargingViewWithSingleBattery();
    static std::shared_ptr<KSLockScreenBatteryChargingView> batteryChargingViewWithDoubleBattery();
    // The battery artwork of the shell: masks of the battery shapes (the
    // first two with "-RTL" in right-to-left layouts) and the charging bolt.
    static std::string maskImageNameForChargingBattery();
    static std::string maskImageNameForInternalChargingBattery();
    static std::string maskImageNameForExternalChargingBattery();
    static constexpr const char* kChargingBoltImageName = "LockScreenSmallChargingBolt";

    // Use the two makers.
    explicit KSLockScreenBatteryChargingView(std::size_t batteryCount);

    std::size_t batteryCount() const { return _batteries.size(); }
    // How long the view wants to stay up once shown: 2.5 s for one battery, 3.5 s for two.
    double desiredVisibilityDuration() const { return _batteries.size() > 1 ? 3.5 : 2.5; }
    // Where the single battery sits: -1 at the left edge, 0 in the middle, +1 at the right edge.
    double alignmentPercent() const { return _alignmentPercent; }
    void setAlignmentPercent(double percent);
    bool isBatteryVisible() const { return _batteryContainerView->alpha() == 1; }
    // Shows or hides the battery pictures (the texts stay).
    void setBatteryVisible(bool visible);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    // Kept only when they differ by value; the labels and bolts take them.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // The primary battery's text and fill (and, in the double view, its name and bolt).
    void setPrimaryBatteryTextForBattery(const std::string& text,
                                         const std::shared_ptr<const TQBatteryDevice>& battery);
    // The second battery's text, fill, name and bolt; the single view ignores it.
    void setSecondaryBatteryTextForBattery(const std::string& text,
                                           const std::shared_ptr<const TQBatteryDevice>& battery);

    // --- What a battery shows (index 0 is the device's own)
    std::string chargeTextAtIndex(std::size_t index) const;
    std::string nameAtIndex(std::size_t index) const;
    int chargePercentageAtIndex(std::size_t index) const;
    bool isChargingIndicatorVisibleAtIndex(std::size_t index) const;
    const std::shared_ptr<KSLockScreenBatteryFillView>& fillViewAtIndex(std::size_t index) const {
        return _batteries.at(index).fill;
    }
    // The battery's picture, in the view's coordinates.
    Rect batteryFrameAtIndex(std::size_t index) const;
    // The frosted glass of the battery's shape behind its fill.
    const std::shared_ptr<TKBackdropView>& backdropViewAtIndex(std::size_t index) const {
        return _batteries.at(index).backdrop;
    }

    void layoutSubviews() override;

private:
    struct Battery {
        std::shared_ptr<TKImage> image;
        std::shared_ptr<TKView> container;
        std::shared_ptr<TKBackdropView> backdrop;
        std::shared_ptr<KSLockScreenBatteryFillView> fill;
        // Their layers mask the fill and the backdrop to the battery's shape.
        std::shared_ptr<TKImageView> fillMask;
        std::shared_ptr<TKImageView> backdropMask;
        std::shared_ptr<KSUILegibilityLabel> chargeLabel;
        std::shared_ptr<KSUILegibilityLabel> nameLabel;
        std::shared_ptr<TKImageView> chargingIndicator;
        int chargePercentage = 0;
    };

    void _installSubviews();
    void _setBatteryTextForBattery(std::size_t index, const std::string& text,
                                   const std::shared_ptr<const TQBatteryDevice>& battery);
    std::shared_ptr<KSUILegibilityLabel> _newLabel() const;
    std::shared_ptr<const TKFont> _chargePercentFont() const;
    void _layoutSingleBattery();
    void _layoutDoubleBattery();

    std::vector<Battery> _batteries;
    // The one battery's own container, or the container of both.
    std::shared_ptr<TKView> _batteryContainerView;
    double _alignmentPercent = 0;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};

// The battery can report its charge to the percent: only the device's own
// battery, and only on devices whose battery gauge is detailed.
bool ks_supportsDetailedBatteryMetrics(const TQBatteryDevice& battery);
