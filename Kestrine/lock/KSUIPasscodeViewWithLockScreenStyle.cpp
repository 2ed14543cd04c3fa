#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"

#include "cover/KSFoyerBackgroundView.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperLegibilitySettingsProvider.h"

#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropViewSettings.h"

std::shared_ptr<KSUIPasscodeViewWithLockScreenStyle>
KSUIPasscodeViewWithLockScreenStyle::withFrameIncludeBlurPasscodeViewGenerator(const Rect& frame, bool includeBlur,
                                                                              const PasscodeViewGenerator& generator) {
    const auto view = std::make_shared<KSUIPasscodeViewWithLockScreenStyle>(frame);
    if (includeBlur) {
        view->_backgroundView = KSFoyerBackgroundView::withFrame(view->bounds());
        view->_backgroundView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        view->_backgroundView->setBackgroundStyle(KSFoyerBackgroundStyle::BlurOnly);
        view->addSubview(view->_backgroundView);
        view->sendSubviewToBack(view->_backgroundView);
    }
    view->_passcodeView = generator();
    applyLockScreenStyleToPasscodeView(*view->_passcodeView);
    view->_passcodeView->setShowsEmergencyCallButton(false);
    view->addSubview(view->_passcodeView);
    view->setBackgroundColor(TKColor::clearColor());
    return view;
}

void KSUIPasscodeViewWithLockScreenStyle::applyLockScreenStyleToPasscodeView(KSUIPasscodeLockView& passcodeView) {
    // The keypad lies on the tint of the toolkit's dark glass.
    const auto tint =
        TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleDark)->combinedTintColor();
    if (tint) {
        passcodeView.setCustomBackgroundColor(tint->colorWithAlphaComponent(1));
        passcodeView.setBackgroundAlpha(tint->alpha());
    }
    // The keypad is drawn over the lock-screen wallpaper.
    passcodeView.setBackgroundLegibilitySettingsProvider(
        KSWallpaperLegibilitySettingsProvider::initWithVariant(KSWallpaperVariantLockScreen));
}

void KSUIPasscodeViewWithLockScreenStyle::setBlurEnabled(bool enabled) {
    if (_backgroundView) {
        _backgroundView->setBackgroundStyle(enabled ? KSFoyerBackgroundStyle::BlurOnly
                                                    : KSFoyerBackgroundStyle::Default);
    }
}

bool KSUIPasscodeViewWithLockScreenStyle::isBlurEnabled() const {
    return _backgroundView && _backgroundView->backgroundStyle() == KSFoyerBackgroundStyle::BlurOnly;
}

void KSUIPasscodeViewWithLockScreenStyle::layoutSubviews() {
    TKView::layoutSubviews();
    if (_backgroundView) {
        _backgroundView->setFrame(bounds());
    }
    if (_passcodeView) {
        _passcodeView->setFrame(bounds());
    }
}
