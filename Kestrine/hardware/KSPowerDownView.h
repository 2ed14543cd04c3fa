#pragma once

#include "alerts/KSAlertView.h"
#include "toolkit/TKActionSlider.h"

#include <memory>
#include <string>

class KSAppStatusBarSettingsAssertion;
class KSLockScreenForeground;
class KSShapeView;
class KSPowerDownView;
class RunLoopTimer;
class TKButton;
class TKLabel;

// What the power-down screen's view asks of its alert.
class KSPowerDownViewDelegate {
public:
    virtual ~KSPowerDownViewDelegate() = default;
    virtual void powerDownViewRequestCancel(KSPowerDownView& view) = 0;
    virtual void powerDownViewRequestPowerDown(KSPowerDownView& view) = 0;
    virtual void powerDownViewAnimateOutCompleted(KSPowerDownView& view) = 0;
    virtual void powerDownViewIncrementValueForTallydKey(KSPowerDownView& view, const std::string& key) = 0;
};

// Where the slider and the cancel button sit, by device and orientation.
struct KSPowerDownViewMetrics {
    double sliderOriginX = 0;
    double sliderOriginY = 0;
    double cancelButtonSize = 0;
    double cancelButtonBottomMargin = 0;
    double cancelLabelFontSize = 0;
    double cancelLabelBaselineBottomMargin = 0;
};
void KSGetPowerDownViewMetrics(KSPowerDownViewMetrics* metrics, TKInterfaceOrientation orientation);

// The power-down screen: a darkened blur over everything with the
// slide-to-power-off slider near the top and a cancel button near the
// bottom. The slide dims the backlight as it goes and darkens the screen;
// at its end the screen goes black and the delegate is asked to power down.
// 30 s without a touch cancel it. Main thread only.
class KSPowerDownView final : public KSAlertView, public TKActionSliderDelegate {
public:
    static constexpr double kAutoDismissInterval = 30;
    static constexpr const char* kCancelButtonKey = "com.orvane.kestrine.powerdown.uiDeactivatedByCancelButtonCount";
    static constexpr const char* kIdleKey = "com.orvane.kestrine.powerdown.uiDeactivatedByIdleCount";
    static constexpr const char* kSlideCompletedKey = "com.orvane.kestrine.powerdown.powerOffSliderCompletedCount";
    static constexpr const char* kLetGoKey = "com.orvane.kestrine.powerdown.poweroffSliderCanceledByLettingGoCount";

    explicit KSPowerDownView(const Rect& frame);
    ~KSPowerDownView() override;

    std::shared_ptr<KSPowerDownViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSPowerDownViewDelegate> delegate) { _delegate = std::move(delegate); }

    void animateIn();
    void animateOut();
    void dismiss() override;
    void layoutForInterfaceOrientation(TKInterfaceOrientation orientation) override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    const std::shared_ptr<TKActionSlider>& actionSlider() const { return _actionSlider; }
    const std::shared_ptr<TKButton>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<TKLabel>& cancelLabel() const { return _cancelLabel; }
    const std::shared_ptr<KSShapeView>& darkeningUnderlayView() const { return _darkeningUnderlayView; }
    bool canAlterScreenBrightness() const { return _canAlterScreenBrightness; }

    // --- TKActionSliderDelegate
    void actionSliderDidBeginSlide(TKActionSlider& slider) override;
    void actionSliderDidUpdateSlideWithValue(TKActionSlider& slider, double value) override;
    void actionSliderDidCompleteSlide(TKActionSlider& slider) override;
    void actionSliderDidCancelSlide(TKActionSlider& slider) override;

private:
    void _installIfNeeded();
    void _cancelButtonTapped();
    void _startAutoDismissTimer();
    void _stopAutoDismissTimer();
    void _resetScreenBrightness();
    void _animatePowerDown();
    void _increment(const std::string& key);
    // Shows again the older lock screen's foreground this view hid.
    void _showLockScreenForegroundIfHidden();
    // The darkening covers everything but the slider's knob.
    void _updateSliderExclusionPath();

    std::weak_ptr<KSPowerDownViewDelegate> _delegate;
    std::shared_ptr<RunLoopTimer> _autoDismissTimer;
    std::shared_ptr<TKView> _backdropView;
    std::shared_ptr<KSShapeView> _darkeningUnderlayView;
    std::shared_ptr<TKView> _darkeningOverlayView;
    std::shared_ptr<TKActionSlider> _actionSlider;
    std::shared_ptr<TKButton> _cancelButton;
    std::shared_ptr<TKLabel> _cancelLabel;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hideStatusBarAssertion;
    bool _canAlterScreenBrightness = false;
    bool _installed = false;
    // The older lock screen's foreground was hidden by this view, in that lock screen's view.
    bool _hiddenLockScreenForeground = false;
    std::weak_ptr<KSLockScreenForeground> _lockScreenViewWithHiddenForeground;
};
