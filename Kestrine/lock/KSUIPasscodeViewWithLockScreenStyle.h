#pragma once

#include "toolkit/TKView.h"

#include <functional>
#include <memory>

class KSFoyerBackgroundView;
class KSUIPasscodeLockView;

// A passcode keypad over the lock screen's blurred backdrop: what the
// passcode entry alert shows, styled as the lock screen's own entry. The
// keypad takes the backdrop's tint as its background and is drawn for the
// lock-screen wallpaper behind it. Main thread only.
class KSUIPasscodeViewWithLockScreenStyle : public TKView {
public:
    using PasscodeViewGenerator = std::function<std::shared_ptr<KSUIPasscodeLockView>()>;

    static std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle>
    withFrameIncludeBlurPasscodeViewGenerator(const Rect& frame, bool includeBlur, const PasscodeViewGenerator& generator);
    explicit KSUIPasscodeViewWithLockScreenStyle(const Rect& frame) : TKView(frame) {}

    // The lock screen's look for a keypad: the backdrop's tint behind it, and
    // the lock-screen wallpaper's legibility.
    static void applyLockScreenStyleToPasscodeView(KSUIPasscodeLockView& passcodeView);

    const std::shared_ptr<KSUIPasscodeLockView>& passcodeView() const { return _passcodeView; }
    // Nothing without blur.
    const std::shared_ptr<KSFoyerBackgroundView>& backgroundView() const { return _backgroundView; }
    // The backdrop blurs (enabled) or draws its plain default style.
    void setBlurEnabled(bool enabled);
    bool isBlurEnabled() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<KSUIPasscodeLockView> _passcodeView;
    std::shared_ptr<KSFoyerBackgroundView> _backgroundView;
};
