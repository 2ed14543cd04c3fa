#pragma once

#include "legacylock/KSLockScreenViewSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSLockScreenBatteryChargingView;
class KSLockScreenDateView;
class KSLockScreenTimerView;
class KSLockScreenView;
class KSUIVibrantButton;
class TKView;

// What the older lock screen's main page shows around slide to unlock, each
// view handed in by the controller that owns it: the time and date, the
// running timer, the status text, the batteries while charging, the logout
// button and the device information text. It places them on the page, takes
// a previous view out before the next goes in, and hides the texts by
// requester. Made and owned by the lock screen view, which tints them.
class KSLockScreenHUDContent {
public:
    static constexpr double kChargingViewHeight = 150;
    static constexpr double kShownStatusTextAlpha = 0.6;

    // `logoutButtonStrengthForStyle` gives the logout button's text strength
    // for a legibility style.
    KSLockScreenHUDContent(KSLockScreenView& view,
                           std::function<double(std::int64_t style)> logoutButtonStrengthForStyle);

    const std::shared_ptr<KSLockScreenDateView>& dateView() const { return _dateView; }
    // While the view's content underlay is overridden, a date handed in gets
    // a copy of the legibility settings.
    void setDateView(std::shared_ptr<KSLockScreenDateView> view);
    const std::shared_ptr<TKView>& statusTextView() const { return _statusTextView; }
    void setStatusTextView(std::shared_ptr<TKView> view);
    const std::shared_ptr<TKView>& deviceInformationTextView() const { return _deviceInformationTextView; }
    void setDeviceInformationTextView(std::shared_ptr<TKView> view);
    const std::shared_ptr<KSLockScreenTimerView>& timerView() const { return _timerView; }
    void setTimerView(std::shared_ptr<KSLockScreenTimerView> view);
    const std::shared_ptr<KSLockScreenBatteryChargingView>& batteryChargingView() const {
        return _batteryChargingView;
    }
    void setBatteryChargingView(std::shared_ptr<KSLockScreenBatteryChargingView> view);
    const std::shared_ptr<KSUIVibrantButton>& logoutButtonView() const { return _logoutButtonView; }
    void setLogoutButtonView(std::shared_ptr<KSUIVibrantButton> view);

    void setStatusTextHiddenForRequester(bool hidden, const std::string& requester);
    void setLogoutButtonHiddenForRequester(bool hidden, const std::string& requester);
    void setDeviceInformationTextHiddenForRequester(bool hidden, const std::string& requester);
    const KSLockScreenViewSupport::RequesterSet& statusTextHiddenRequesters() const {
        return _statusTextHidden;
    }
    const KSLockScreenViewSupport::RequesterSet& logoutButtonHiddenRequesters() const {
        return _logoutButtonHidden;
    }
    const KSLockScreenViewSupport::RequesterSet& deviceInformationTextHiddenRequesters() const {
        return _deviceInformationTextHidden;
    }

    void layoutDateView();
    // The views placed from slide to unlock's place: laid out after it.
    void layoutAroundSlideToUnlock();

private:
    void _layoutTimerView();
    void _layoutStatusTextView();
    void _layoutBatteryChargingView();
    void _layoutLogoutButtonView();
    void _layoutDeviceInformationTextView();

    KSLockScreenView& _view;
    std::function<double(std::int64_t style)> _logoutButtonStrengthForStyle;
    std::shared_ptr<KSLockScreenDateView> _dateView;
    std::shared_ptr<TKView> _statusTextView;
    std::shared_ptr<TKView> _deviceInformationTextView;
    std::shared_ptr<KSLockScreenTimerView> _timerView;
    std::shared_ptr<KSLockScreenBatteryChargingView> _batteryChargingView;
    std::shared_ptr<KSUIVibrantButton> _logoutButtonView;
    KSLockScreenViewSupport::RequesterSet _statusTextHidden;
    KSLockScreenViewSupport::RequesterSet _logoutButtonHidden;
    KSLockScreenViewSupport::RequesterSet _deviceInformationTextHidden;
};
