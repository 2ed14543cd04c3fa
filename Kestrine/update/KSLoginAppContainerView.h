#pragma once

#include "alerts/KSAlertView.h"

#include <memory>
#include <set>
#include <string>

class KSLockScreenBatteryChargingView;
class KSLockScreenDeviceInformationTextView;
class TKLegibilitySettings;

// The login window's view: the login application's content full screen, with
// the shell's own pieces laid over it in fixed frames (a charging band along
// the top, the thermal warning and the device-lost plug-in over everything,
// an optional device-information line at the bottom). Any piece may ask for
// the hosted content to be hidden; it stays in place, only transparent, until
// the last requester lets go. Main thread only.
class KSLoginAppContainerView final : public KSAlertView {
public:
    // The requesters the login container uses.
    static constexpr const char* kLockScreenPluginRequester = "LockScreenPlugin";
    static constexpr const char* kThermalTrapRequester = "ThermalTrap";
    static constexpr const char* kChargingViewRequester = "ChargingView";
    // Height of the charging band along the top.
    static constexpr double kBatteryChargingViewHeight = 150;

    explicit KSLoginAppContainerView(const Rect& frame);

    // Each setter takes the previous view of its slot out, puts the new one
    // (nil allowed) on top and asks for layout and display.
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    // A content view set while the content is hidden arrives transparent.
    void setContentView(std::shared_ptr<TKView> view);
    const std::shared_ptr<KSLockScreenBatteryChargingView>& batteryChargingView() const {
        return _batteryChargingView;
    }
    // The charging view takes the current legibility settings.
    void setBatteryChargingView(std::shared_ptr<KSLockScreenBatteryChargingView> view);
    const std::shared_ptr<TKView>& thermalWarningView() const { return _thermalWarningView; }
    // The thermal warning wins over the plug-in: while it is there the
    // plug-in view is transparent.
    void setThermalWarningView(std::shared_ptr<TKView> view);
    const std::shared_ptr<TKView>& pluginView() const { return _pluginView; }
    void setPluginView(std::shared_ptr<TKView> view);
    const std::shared_ptr<KSLockScreenDeviceInformationTextView>& deviceInformationTextView() const {
        return _deviceInformationTextView;
    }
    void setDeviceInformationTextView(std::shared_ptr<KSLockScreenDeviceInformationTextView> view);

    // Hiding adds the requester, showing removes it; the content's alpha
    // changes only when the first requester comes or the last one goes.
    void setContentHiddenForRequester(bool hidden, const std::string& requester);
    bool isContentHidden() const { return !_contentHiddenRequesters.empty(); }

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    // Stores them and hands them to the charging view.
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    void layoutSubviews() override;

private:
    template <typename View>
    void _replaceSlotView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
    void _showOrHidePluginViewAppropriately();

    std::set<std::string> _contentHiddenRequesters;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<KSLockScreenBatteryChargingView> _batteryChargingView;
    std::shared_ptr<TKView> _thermalWarningView;
    std::shared_ptr<KSLockScreenDeviceInformationTextView> _deviceInformationTextView;
    std::shared_ptr<TKView> _pluginView;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
