#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include "kestrineuiservices/KSUIPasscodeBiometricResource.h"

#include "sillwork/SWSimpleAssertion.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKKeyframeAnimation.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <utility>

namespace {

constexpr double kDotSize = 13;
constexpr double kDotSpacing = 22;
// A four- or six-digit passcode shows its places, empty until typed. A longer
// number or letters have no set length: they show one filled dot for each
// character typed, and so never tell how long the passcode is.
constexpr std::size_t kFourDigitDots = 4;
constexpr std::size_t kSixDigitDots = 6;

std::size_t fixedDotCountForStyle(KSUIPasscodeStyle style) {
    return style == KSUIPasscodeStyleFourDigits ? kFourDigitDots
           : style == KSUIPasscodeStyleSixDigits ? kSixDigitDots
                                                 : 0;
}
constexpr double kShakeDuration = 0.6;

// The keypad, row by row: digits, then delete, 0 and OK.
constexpr const char* kKeyTitles[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "Delete", "0", "OK"};

std::shared_ptr<TKLabel> titleLabel(const std::string& title, double size) {
    auto label = std::make_shared<TKLabel>();
    label->setText(title);
    label->setFont(TKFont::systemFontOfSize(size));
    label->setTextColor(TKColor::whiteColor());
    label->setTextAlignment(TKTextAlignment::Center);
    return label;
}

void wipe(std::string& secret) {
    if (!secret.empty()) {
        OPENSSL_cleanse(secret.data(), secret.size());
    }
    secret.clear();
}

KSUIPasscodeStyle gCurrentPasscodeStyle = KSUIPasscodeStyleFourDigits;

} // namespace

KSUIPasscodeStyle KSUICurrentPasscodeStyleForUser() { return gCurrentPasscodeStyle; }

void KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyle style) {
    const bool known = style >= KSUIPasscodeStyleFourDigits && style <= KSUIPasscodeStyleAlphanumeric;
    gCurrentPasscodeStyle = known ? style : KSUIPasscodeStyleFourDigits;
}

std::shared_ptr<KSUIPasscodeLockView> KSUIPasscodeLockView::withFrame(const Rect& frame, KSUIPasscodeStyle style) {
    auto view = std::make_shared<KSUIPasscodeLockView>(frame, style);
    view->_addSubviews();
    return view;
}

void KSUIPasscodeLockView::_addSubviews() {
    _backgroundView = std::make_shared<TKView>(bounds());
    _backgroundView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    addSubview(_backgroundView);
    _dotsView = std::make_shared<TKView>();
    addSubview(_dotsView);
    for (std::size_t index = 0; index < fixedDotCountForStyle(_style); ++index) {
        _addDot();
    }
    for (const char* title : kKeyTitles) {
        const std::string key(title);
        if (key == "Delete") {
            _addKey(key, [](KSUIPasscodeLockView& view) { view.deleteLastDigit(); });
        } else if (key == "OK") {
            _addKey(key, [](KSUIPasscodeLockView& view) { view.enter(); });
        } else {
            _addKey(key, [digit = key[0]](KSUIPasscodeLockView& view) { view.typeDigit(digit); });
        }
    }
    _emergencyCallButton = _addKey("Emergency", [](KSUIPasscodeLockView& view) { view.pressEmergencyCallButton(); });
    _cancelButton = _addKey("Cancel", [](KSUIPasscodeLockView& view) { view.pressCancelButton(); });
    _keys.pop_back();
    _keys.pop_back();
    _updateDots();
    setNeedsLayout();
}

void KSUIPasscodeLockView::_addDot() {
    const double x = static_cast<double>(_dots.size()) * kDotSpacing;
    auto dot = std::make_shared<TKView>(Rect{{x, 0}, {kDotSize, kDotSize}});
    dot->layer()->setCornerRadius(kDotSize / 2);
    dot->layer()->setBorderWidth(1);
    dot->layer()->setBorderColor(contentColor());
    _dotsView->addSubview(dot);
    _dots.push_back(std::move(dot));
}

KSUIPasscodeLockView::~KSUIPasscodeLockView() {
    wipe(_passcode);
    if (_matchingAssertion) {
        _matchingAssertion->invalidate();
    }
}

std::shared_ptr<TKControl> KSUIPasscodeLockView::_addKey(const std::string& title,
                                                        std::function<void(KSUIPasscodeLockView&)> press) {
    auto key = std::make_shared<TKControl>(Rect{{0, 0}, {kKeySize, kKeySize}});
    const bool digit = title.size() == 1;
    if (digit) {
        key->layer()->setCornerRadius(kKeySize / 2);
        key->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.2));
    }
    auto label = titleLabel(title, digit ? 32 : 15);
    _titleLabels.push_back(label);
    label->setFrame(key->bounds());
    label->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    key->addSubview(label);
    // The finger leaves the key before the key acts: what the key does may
    // take the whole entry away (a passcode that unlocks).
    if (_style != KSUIPasscodeStyleAlphanumeric) {
        const std::weak_ptr<KSUIPasscodeLockView> weakSelf = sharedFromThis<KSUIPasscodeLockView>();
        key->addTargetActionForControlEvents(
            nullptr,
            [weakSelf](TKControl&, TKEvent*) {
                if (const auto self = weakSelf.lock()) {
                    self->_noteKeypadKey(true);
                }
            },
            TKControlEventTouchDown);
        key->addTargetActionForControlEvents(
            nullptr,
            [weakSelf](TKControl&, TKEvent*) {
                if (const auto self = weakSelf.lock()) {
                    self->_noteKeypadKey(false);
                }
            },
            TKControlEventTouchUpInside | TKControlEventTouchUpOutside | TKControlEventTouchCancel);
    }
    // The keys live as long as the view: the plain pointer cannot outlive it,
    // and the press is the last thing a key does.
    key->addTargetActionForControlEvents(
        nullptr, [this, press = std::move(press)](TKControl&, TKEvent*) { press(*this); },
        TKControlEventTouchUpInside);
    addSubview(key);
    _keys.push_back(key);
    return key;
}

void KSUIPasscodeLockView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    const double gridWidth = 3 * kKeySize + 2 * kKeySpacing;
    const double gridHeight = 4 * kKeySize + 3 * kKeySpacing;
    const double left = area.origin.x + (area.size.width - gridWidth) / 2;
    const double top = area.origin.y + std::max(0.0, (area.size.height - gridHeight) / 2);
    const double dotsWidth =
        _dots.empty() ? 0 : static_cast<double>(_dots.size() - 1) * kDotSpacing + kDotSize;
    _dotsView->setFrame(Rect{{area.origin.x + (area.size.width - dotsWidth) / 2, top - 3 * kDotSize},
                             {dotsWidth, kDotSize}});
    for (std::size_t index = 0; index < _keys.size(); ++index) {
        const double column = static_cast<double>(index % 3);
        const double row = static_cast<double>(index / 3);
        _keys[index]->setFrame(Rect{{left + column * (kKeySize + kKeySpacing), top + row * (kKeySize + kKeySpacing)},
                                    {kKeySize, kKeySize}});
    }
    if (_statusLabel) {
        const double height = 3 * kDotSize * 2;
        _statusLabel->setFrame(Rect{{area.origin.x, std::max(area.origin.y, top - 3 * kDotSize - height)},
                                    {area.size.width, height}});
    }
    const double bottom = top + gridHeight + kKeySpacing;
    _emergencyCallButton->setFrame(Rect{{left, bottom}, {kKeySize + kKeySpacing, kKeySize / 2}});
    _cancelButton->setFrame(Rect{{left + gridWidth - kKeySize, bottom}, {kKeySize, kKeySize / 2}});
}

void KSUIPasscodeLockView::_setPasscode(std::string passcode, bool report) {
    wipe(_passcode);
    _passcode = std::move(passcode);
    _updateDots();
    if (!report) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeLockViewPasscodeDidChange(*this);
    }
}

void KSUIPasscodeLockView::_updateDots() {
    if (fixedDotCountForStyle(_style) == 0 && _dots.size() != _passcode.size()) {
        while (_dots.size() > _passcode.size()) {
            _dots.back()->removeFromSuperview();
            _dots.pop_back();
        }
        while (_dots.size() < _passcode.size()) {
            _addDot();
        }
        setNeedsLayout();
    }
    const auto color = contentColor();
    for (std::size_t index = 0; index < _dots.size(); ++index) {
        _dots[index]->setBackgroundColor(index < _passcode.size() ? color : TKColor::clearColor());
    }
}

std::shared_ptr<const TKColor> KSUIPasscodeLockView::contentColor() const {
    const auto settings =
        _backgroundLegibilitySettingsProvider ? _backgroundLegibilitySettingsProvider->legibilitySettings() : nullptr;
    // Dark content over a light background (style 2), light content otherwise.
    return settings && settings->style() == 2 ? TKColor::blackColor() : TKColor::whiteColor();
}

void KSUIPasscodeLockView::setBackgroundLegibilitySettingsProvider(
    std::shared_ptr<KSFLegibilitySettingsProvider> provider) {
    if (provider == _backgroundLegibilitySettingsProvider) {
        return;
    }
    if (_backgroundLegibilitySettingsProvider) {
        _backgroundLegibilitySettingsProvider->setDelegate({});
    }
    _backgroundLegibilitySettingsProvider = std::move(provider);
    if (_backgroundLegibilitySettingsProvider) {
        _backgroundLegibilitySettingsProvider->setDelegate(
            sharedFromThis<KSUIPasscodeLockView>());
    }
    _updateContentColor();
}

void KSUIPasscodeLockView::providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider&) {
    _updateContentColor();
}

void KSUIPasscodeLockView::setStatusTitleSubtitle(const std::string& title, const std::string& subtitle) {
    _statusTitle = title;
    _statusSubtitle = subtitle;
    const std::string text = title.empty() || subtitle.empty() ? title + subtitle : title + "\n" + subtitle;
    if (text.empty()) {
        if (const auto label = std::exchange(_statusLabel, nullptr)) {
            label->removeFromSuperview();
            std::erase(_titleLabels, label);
        }
        return;
    }
    if (!_statusLabel) {
        _statusLabel = titleLabel(text, 15);
        _statusLabel->setNumberOfLines(0);
        _statusLabel->setTextColor(contentColor());
        _titleLabels.push_back(_statusLabel);
        addSubview(_statusLabel);
    }
    _statusLabel->setText(text);
    setNeedsLayout();
}

void KSUIPasscodeLockView::_updateContentColor() {
    const auto color = contentColor();
    for (const auto& dot : _dots) {
        dot->layer()->setBorderColor(color);
    }
    for (const auto& label : _titleLabels) {
        label->setTextColor(color);
    }
    _updateDots();
}

void KSUIPasscodeLockView::typeDigit(char digit) {
    if (digit < '0' || digit > '9') {
        return;
    }
    std::string typed = _passcode;
    typed.push_back(digit);
    _setPasscode(std::move(typed), true);
}

void KSUIPasscodeLockView::deleteLastDigit() {
    if (_passcode.empty()) {
        return;
    }
    std::string typed = _passcode;
    typed.pop_back();
    _setPasscode(std::move(typed), true);
}

void KSUIPasscodeLockView::enter() {
    if (_passcode.empty()) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeLockViewPasscodeEntered(*this);
    }
}

void KSUIPasscodeLockView::pressCancelButton() {
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeLockViewCancelButtonPressed(*this);
    }
}

void KSUIPasscodeLockView::pressEmergencyCallButton() {
    if (!_showsEmergencyCallButton) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeLockViewEmergencyCallButtonPressed(*this);
    }
}

void KSUIPasscodeLockView::noteBiometricMatch() {
    if (!window() || !isBiometricMatchingEnabled()) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeLockViewPasscodeEnteredViaTessel(*this);
    }
}

void KSUIPasscodeLockView::reset() { _setPasscode(std::string(), false); }

void KSUIPasscodeLockView::resetForFailedPasscode() {
    reset();
    ++_failedAttempts;
    auto shake = TKKeyframeAnimation::animationWithKeyPath("position.x");
    shake->setValues({0.0, -24.0, 20.0, -14.0, 8.0, -3.0, 0.0});
    shake->setAdditive(true);
    shake->setDuration(kShakeDuration);
    _dotsView->layer()->addAnimationForKey(shake, "failedPasscodeShake");
}

void KSUIPasscodeLockView::setCustomBackgroundColor(std::shared_ptr<const TKColor> color) {
    _backgroundView->setBackgroundColor(std::move(color));
}

void KSUIPasscodeLockView::setBackgroundAlpha(double alpha) { _backgroundView->setAlpha(alpha); }

void KSUIPasscodeLockView::setShowsEmergencyCallButton(bool shows) {
    _showsEmergencyCallButton = shows;
    _emergencyCallButton->setHidden(!shows);
}

void KSUIPasscodeLockView::noteDeviceHasBeenUnlockedOnceSinceBoot(bool unlockedOnce) {
    _unlockedOnceSinceBoot = unlockedOnce;
}

void KSUIPasscodeLockView::overrideBiometricMatchingEnabledForReason(bool enabled, const std::string& reason) {
    if (enabled) {
        _matchingOverrides.insert(reason);
    } else {
        _matchingOverrides.erase(reason);
    }
}

bool KSUIPasscodeLockView::isBiometricMatchingEnabled() const {
    return !_matchingOverrides.empty() || (_screenOn && _unlockedOnceSinceBoot);
}

void KSUIPasscodeLockView::didMoveToWindow() {
    TKView::didMoveToWindow();
    if (window() && !_matchingAssertion) {
        _matchingAssertion = KSUIPasscodeBiometricResource::sharedInstance()->acquireMatchingAssertionWithModeReason(
            KSUIPasscodeBiometricResource::kPasscodeMatchMode, "KSUIPasscodeLockView");
    } else if (!window() && _matchingAssertion) {
        _matchingAssertion->invalidate();
        _matchingAssertion = nullptr;
    }
}

void KSUIPasscodeLockView::_noteKeypadKey(bool down) {
    const auto delegate = _delegate.lock();
    if (!delegate) {
        return;
    }
    if (down) {
        delegate->passcodeLockViewKeypadKeyDown(*this);
    } else {
        delegate->passcodeLockViewKeypadKeyUp(*this);
    }
}

std::shared_ptr<KSUIPasscodeLockView> KSUIPasscodeLockViewFactory::passcodeLockViewForStyle(KSUIPasscodeStyle style) {
    return KSUIPasscodeLockView::withFrame(Rect{}, style);
}

std::shared_ptr<KSUIPasscodeLockView> KSUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle() {
    return KSUIPasscodeLockViewFactory::passcodeLockViewForStyle(KSUICurrentPasscodeStyleForUser());
}
