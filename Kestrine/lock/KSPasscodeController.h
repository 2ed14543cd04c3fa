#pragma once

#include "alerts/KSAlertItem.h"

#include "foundation/Object.h"
#include "toolkit/TKTextFieldDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSFUserAuthenticationController;
class SystemNotificationCenter;
class TKAlertAction;
class TKTextField;
struct PWPasscodeError;

// The passcode steps, in order.
enum class KSPasscodeMode : std::int32_t {
    EnterCurrent = 0,
    EnterNew = 1,
    ConfirmNew = 2,
};

// One step of changing the passcode outside the lock screen: a modal alert
// with one secure text field. Only its first submission counts.
class KSPasscodeAlertItem final : public KSAlertItem, public TKTextFieldDelegate {
public:
    // `unlockScreenType` and `simplePasscodeType` are the management
    // profiles' numbers (0 simple, 1 numeric, 2 alphanumeric; -1 not simple,
    // 0 four digits, 1 six digits).
    KSPasscodeAlertItem(KSPasscodeMode mode, std::int32_t unlockScreenType, std::int32_t simplePasscodeType);
    ~KSPasscodeAlertItem() override;

    KSPasscodeMode mode() const { return _mode; }
    const std::optional<std::string>& errorString() const { return _errorString; }
    void _setErrorString(std::optional<std::string> errorString) { _errorString = std::move(errorString); }
    bool hasEmergencyCall() const { return _hasEmergencyCall; }

    // Hands the text field's passcode to the passcode controller, once.
    void submitPassword();
    // In a call the in-call alert comes back; otherwise the device locks and
    // the emergency dialer opens. The change ends either way.
    void makeEmergencyCall();
    // The call is over: the first button, which took the user back to it,
    // becomes the emergency button again.
    void didEndCall();
    void configureTextField(TKTextField& textField);
    // A simple passcode takes at most its count of digits; deleting is always allowed.
    bool textFieldShouldChangeCharactersInRangeReplacementString(TKTextField& textField, std::size_t location,
                                                                std::size_t length,
                                                                const std::string& replacement) override;

    bool shouldShowInLockScreen() const override { return false; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void clearAlertController() override;
    // The return key submits.
    bool textFieldShouldReturn(TKTextField& textField) override;

private:
    void _forgetTextField(TKTextField& textField);
    std::shared_ptr<TKAlertAction> _emergencyActionTitled(std::string title);

    const KSPasscodeMode _mode;
    const std::int32_t _unlockScreenType;
    const std::int32_t _simplePasscodeType;
    std::optional<std::string> _errorString;
    const bool _hasEmergencyCall;
    bool _alreadySubmittedPassword = false;
};

// The message of a management profile that wants the passcode set or
// changed, with a continue button and, unless the change is due now, a cancel one.
class KSPasscodeComplianceAlertItem final : public KSAlertItem {
public:
    KSPasscodeComplianceAlertItem(std::string title, std::string message, std::string continueButtonTitle,
                                  std::optional<std::string> cancelButtonTitle);

    std::string alertTitle() const override { return _title; }
    std::string alertMessage() const override { return _message; }
    bool shouldShowInLockScreen() const override { return false; }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;

private:
    const std::string _title;
    const std::string _message;
    const std::string _continueButtonTitle;
    const std::optional<std::string> _cancelButtonTitle;
};

// The shell's side of the management profiles' passcode rules: when they
// want a passcode, a stronger one or a change, it shows their message and,
// when the user agrees, walks them through the change (the current
// passcode, the new one, the new one again). The platform judges the
// passcodes and keeps them; nothing is stored here after a change. A call
// starting, or the profiles no longer allowing changes, ends the flow.
// One per process; main thread only.
class KSPasscodeController final : public Object {
public:
    // Over the device's system-wide notification centre and the
    // authentication controller; it also starts observing the profiles.
    static std::shared_ptr<KSPasscodeController> create();
    KSPasscodeController(std::weak_ptr<SystemNotificationCenter> systemCenter,
                         std::weak_ptr<KSFUserAuthenticationController> authentication);
    ~KSPasscodeController() override;

    // Asks the profiles whether a message is due and shows it.
    void checkPasscodeCompliance();
    // Starts the change, from the current passcode when one is set.
    void forceUserToChangePasscode();

    KSPasscodeMode mode() const { return _mode; }
    const std::shared_ptr<KSPasscodeAlertItem>& passcodeAlertItem() const { return _passcodeAlertItem; }
    const std::shared_ptr<KSPasscodeComplianceAlertItem>& complianceAlertItem() const { return _complianceAlertItem; }
    bool isWaitingForRestoreCompletedAlert() const { return _delayedComplianceAlertUntilAfterRestoreCompletedAlert; }

    // Posted system-wide by the backup service when its restore-completed
    // alert comes or goes; its state is 1 while the alert shows.
    static constexpr const char* kRestoreCompletedAlertStateChangedNotification =
        "com.orvane.backup.restoreCompletedAlertStateChanged";

    void passwordEntered(const std::string& password);
    void userWantsToComplyNow(bool comply);
    // Ends the flow: both items go, the observers of calls and of the
    // restore-completed alert stop.
    void abort();

private:
    // Forwarded to the passcode item.
    void _didEndCall();
    void _startObservingEffectiveSettings();
    void _startListeningToTelephonyNotifications();
    void _stopListeningToTelephonyNotifications();
    void _startListeningToRestoreCompletedAlertStateChangedNotifications();
    void _stopListeningToRestoreCompletedAlertStateChangedNotifications();
    bool _isRestoreCompletedAlertActive() const;
    void _restoreCompletedAlertStateChanged();
    void _activateComplianceAlert();
    void _fetchAndSetUnlockScreenTypeForNewPasscode(bool newPasscode);
    void _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(KSPasscodeMode mode,
                                                                              std::optional<std::string> errorString,
                                                                              std::int32_t unlockScreenType);
    void _dropPasscodeAlertItem();
    void _dropComplianceAlertItem();
    void _advance();
    void _failWithError(const std::string& password, const std::optional<PWPasscodeError>& error);

    // The device's: either may go first at the end of a run.
    std::weak_ptr<SystemNotificationCenter> _systemCenter;
    std::weak_ptr<KSFUserAuthenticationController> _authentication;
    std::shared_ptr<KSPasscodeAlertItem> _passcodeAlertItem;
    KSPasscodeMode _mode = KSPasscodeMode::EnterCurrent;
    std::optional<std::string> _previousPasscode;
    std::optional<std::string> _newPasscode;
    std::int32_t _unlockScreenType = 0;
    std::int32_t _simplePasscodeType = -1;
    std::shared_ptr<KSPasscodeComplianceAlertItem> _complianceAlertItem;
    std::shared_ptr<Object> _effectiveSettingsObserver;
    std::shared_ptr<Object> _telephonyNotificationObserver;
    int _restoreCompletedAlertStateChangedToken = 0;
    bool _delayedComplianceAlertUntilAfterRestoreCompletedAlert = false;
};
