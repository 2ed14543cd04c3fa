#pragma once

#include "kestrinefoundation/KSFLegibilitySettingsProvider.h"

#include "toolkit/TKView.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TKColor;
class TKControl;
class TKLabel;
class KSUIPasscodeLockView;
class SWSimpleAssertion;

// What the passcode entry reports to its owner.
class KSUIPasscodeLockViewDelegate {
public:
    virtual ~KSUIPasscodeLockViewDelegate() = default;
    // The text typed so far changed (also when it became empty).
    virtual void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) = 0;
    // The user finished typing: `passcode` holds the whole entry.
    virtual void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) = 0;
    // A finger matched on the sensor while the entry was shown.
    virtual void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) = 0;
    virtual void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView& view) = 0;
    virtual void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView& view) = 0;
    // A finger came down on a key of the keypad, and left it (lifted, slid
    // off or cancelled). The keyboard of the alphanumeric style reports neither.
    virtual void passcodeLockViewKeypadKeyDown(KSUIPasscodeLockView&) {}
    virtual void passcodeLockViewKeypadKeyUp(KSUIPasscodeLockView&) {}
};

// How the user's passcode is typed: four digits, six digits, a longer
// number, or letters and digits on the keyboard.
using KSUIPasscodeStyle = int;
inline constexpr KSUIPasscodeStyle KSUIPasscodeStyleFourDigits = 0;
inline constexpr KSUIPasscodeStyle KSUIPasscodeStyleSixDigits = 1;
inline constexpr KSUIPasscodeStyle KSUIPasscodeStyleNumeric = 2;
inline constexpr KSUIPasscodeStyle KSUIPasscodeStyleAlphanumeric = 3;

// The style of the device user's passcode, as its owner chose it (four digits
// until then); a value outside the four styles is kept as four digits.
KSUIPasscodeStyle KSUICurrentPasscodeStyleForUser();
void KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyle style);

// The lock screen's passcode entry: a row of dots (four empty places in the
// four-digit style, six in the six-digit one; none in the others, which have
// no set length), one filled for each digit typed, over a numeric keypad (digits, delete, OK), with an emergency-call button
// and a cancel button below it. OK enters what was typed. A failed passcode
// clears the entry and shakes the dots. The typed text is a secret: it is
// never logged or described, and it is wiped when the entry is reset.
// Main thread only.
class KSUIPasscodeLockView : public TKView, public KSFLegibilitySettingsProviderDelegate {
public:
    // The number keys' circle size and the spacing between them.
    static constexpr double kKeySize = 72;
    static constexpr double kKeySpacing = 18;

    static std::shared_ptr<KSUIPasscodeLockView> withFrame(const Rect& frame,
                                                           KSUIPasscodeStyle style = KSUIPasscodeStyleFourDigits);
    // Use withFrame: it also puts the dots and keys in.
    explicit KSUIPasscodeLockView(const Rect& frame, KSUIPasscodeStyle style = KSUIPasscodeStyleFourDigits)
        : TKView(frame), _style(style) {}
    ~KSUIPasscodeLockView() override;

    void setDelegate(const std::shared_ptr<KSUIPasscodeLockViewDelegate>& delegate) { _delegate = delegate; }
    KSUIPasscodeStyle style() const { return _style; }

    // --- Entry (the keypad's keys do the same)
    const std::string& passcode() const { return _passcode; }
    // The row of dots: one view for each place.
    const std::vector<std::shared_ptr<TKView>>& dots() const { return _dots; }
    // Only '0'...'9' are taken.
    void typeDigit(char digit);
    void deleteLastDigit();
    // Enters a non-empty entry.
    void enter();
    void pressCancelButton();
    // Ignored while the button is hidden.
    void pressEmergencyCallButton();
    // A fingerprint match on the sensor: reported while the entry is on
    // screen and matching is on.
    void noteBiometricMatch();
    // Clears the entry (no change is reported).
    void reset();
    // Clears the entry and shakes the dots.
    void resetForFailedPasscode();
    std::size_t failedAttemptCount() const { return _failedAttempts; }

    // --- Configuration
    // A title and a subtitle above the dots (what the entry is for); empty
    // texts take the line away.
    void setStatusTitleSubtitle(const std::string& title, const std::string& subtitle);
    const std::string& statusTitle() const { return _statusTitle; }
    const std::string& statusSubtitle() const { return _statusSubtitle; }
    void setCustomBackgroundColor(std::shared_ptr<const TKColor> color);
    // What lies behind the view: the dots, keys and titles are dark over a
    // light background and light otherwise (without a provider), and follow
    // its changes.
    const std::shared_ptr<KSFLegibilitySettingsProvider>& backgroundLegibilitySettingsProvider() const {
        return _backgroundLegibilitySettingsProvider;
    }
    void setBackgroundLegibilitySettingsProvider(std::shared_ptr<KSFLegibilitySettingsProvider> provider);
    // The colour the dots, keys and titles are drawn in.
    std::shared_ptr<const TKColor> contentColor() const;
    void setBackgroundAlpha(double alpha);
    bool showsEmergencyCallButton() const { return _showsEmergencyCallButton; }
    void setShowsEmergencyCallButton(bool shows);
    // Before the first unlock since start-up only the passcode unlocks, so
    // fingerprint matches are not taken.
    void noteDeviceHasBeenUnlockedOnceSinceBoot(bool unlockedOnce);
    bool isScreenOn() const { return _screenOn; }
    void setScreenOn(bool screenOn) { _screenOn = screenOn; }
    // Whether the entry shows because a cover or keyboard was opened to unlock;
    // the lock screen says NO whenever the display turns on over it.
    bool isAppearingForCoverUnlock() const { return _appearingForCoverUnlock; }
    void _noteAppearingForCoverUnlock(bool appearing) { _appearingForCoverUnlock = appearing; }
    // Keeps matching on for the reason, whatever else says (YES), or drops the reason.
    void overrideBiometricMatchingEnabledForReason(bool enabled, const std::string& reason);
    // Matching runs while the screen is on, once the device was unlocked
    // since start-up, or while a reason keeps it on.
    bool isBiometricMatchingEnabled() const;
    // While the view is in a window it asks the passcode biometric resource
    // to match for it.
    void didMoveToWindow() override;
    bool holdsBiometricMatchingAssertion() const { return _matchingAssertion != nullptr; }

    bool canBecomeFirstResponder() const override { return true; }
    void providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider& provider) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<SWSimpleAssertion> _matchingAssertion;
    void _addSubviews();
    void _setPasscode(std::string passcode, bool report);
    void _addDot();
    void _updateDots();
    void _updateContentColor();
    std::shared_ptr<TKControl> _addKey(const std::string& title, std::function<void(KSUIPasscodeLockView&)> press);

    void _noteKeypadKey(bool down);

    std::weak_ptr<KSUIPasscodeLockViewDelegate> _delegate;
    KSUIPasscodeStyle _style = KSUIPasscodeStyleFourDigits;
    std::string _passcode;
    std::size_t _failedAttempts = 0;
    bool _showsEmergencyCallButton = true;
    bool _unlockedOnceSinceBoot = false;
    bool _screenOn = true;
    bool _appearingForCoverUnlock = false;
    std::set<std::string> _matchingOverrides;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<TKView> _dotsView;
    std::vector<std::shared_ptr<TKView>> _dots;
    std::vector<std::shared_ptr<TKControl>> _keys;
    std::shared_ptr<TKControl> _emergencyCallButton;
    std::shared_ptr<TKControl> _cancelButton;
    std::shared_ptr<KSFLegibilitySettingsProvider> _backgroundLegibilitySettingsProvider;
    std::vector<std::shared_ptr<TKLabel>> _titleLabels;
    std::string _statusTitle;
    std::string _statusSubtitle;
    std::shared_ptr<TKLabel> _statusLabel;
};

// Makes the passcode entry of the user's passcode style.
class KSUIPasscodeLockViewFactory {
public:
    static std::shared_ptr<KSUIPasscodeLockView> passcodeLockViewForStyle(KSUIPasscodeStyle style);
    static std::shared_ptr<KSUIPasscodeLockView> passcodeLockViewForUsersCurrentStyle();
};
