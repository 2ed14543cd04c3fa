#include "telephony/KSSIMLockPUKEntryAlertView.h"

#include "base/KSShellServices.h"
#include "telephony/KSSIMLockManager.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "telephony/RadlTelephonyServer.h"

std::shared_ptr<KSSIMLockEntryAlertView>
KSSIMLockPUKEntryAlertView::withFrameLanguageCode(const Rect& frame,
                                                  std::optional<std::string> languageCode) {
    return KSMakeSIMLockEntryView<KSSIMLockPUKEntryAlertView>(frame, std::move(languageCode));
}

std::optional<std::string> KSSIMLockPUKEntryAlertView::titleText() const {
    switch (_state) {
    case 0:
        return localizedStringWithKey("ENTER_PUK_TITLE");
    case 1:
        return localizedStringWithKey("PUK_LOCKED_ENTER_PIN");
    default:
        return localizedStringWithKey("PUK_LOCKED_CONFIRM_PIN");
    }
}

std::optional<std::string> KSSIMLockPUKEntryAlertView::label() const {
    switch (_state) {
    case 0:
        return _attemptsRemainingLabel(
            KSShellServices::current().telephony().simLockManager()->pukLockAttemptsRemaining());
    case 1:
        return localizedStringWithKey("PUK_LOCKED_ENTER_PIN_LABEL");
    default:
        return localizedStringWithKey("PUK_LOCKED_CONFIRM_PIN_LABEL");
    }
}

void KSSIMLockPUKEntryAlertView::setupSuccess() {
    _setStatus(localizedStringWithKey("PUK_ENTRY_SUCCESS"), std::string(" "), false);
}

void KSSIMLockPUKEntryAlertView::setupFailureState() {
    _passcodeView()->resetForFailedPasscode();
    _state = 0;
    const auto attempts =
        _attemptsRemainingLabel(KSShellServices::current().telephony().simLockManager()->pukLockAttemptsRemaining());
    _setStatus(localizedStringWithKey("PUK_UNLOCK_FAILED_TITLE"), attempts.value_or(std::string(" ")), true);
}

void KSSIMLockPUKEntryAlertView::_unlock() {
    const std::string entry = _passcodeView()->passcode();
    if (entry.empty()) {
        return;
    }
    switch (_state) {
    case 0:
        _enteredPUKCode = entry;
        _state = 1;
        _passcodeView()->reset();
        setupCurrentLockAttemptState();
        break;
    case 1:
        _newPIN = entry;
        _state = 2;
        _passcodeView()->reset();
        setupCurrentLockAttemptState();
        break;
    default:
        if (entry == _newPIN) {
            setupUnlockAttemptState();
            std::weak_ptr<KSSIMLockPUKEntryAlertView> weakSelf = sharedFromThis<KSSIMLockPUKEntryAlertView>();
            RunLoop::main().delayedMessages().performAfterDelay(this, "_attemptPUKUnlock", Value(), 0.3,
                                                                [weakSelf] {
                                                                    if (const auto self = weakSelf.lock()) {
                                                                        self->_attemptPUKUnlock();
                                                                    }
                                                                });
        } else {
            KSSIMLockEntryAlertView::setupFailureState();
            _state = 1;
            _setStatus(localizedStringWithKey("PUK_LOCKED_ENTER_PIN"),
                       localizedStringWithKey("PUK_LOCKED_PIN_MISMATCH_LABEL"), true);
        }
        break;
    }
}

void KSSIMLockPUKEntryAlertView::_attemptPUKUnlock() {
    RadlTelephonyServer::sharedInstance()->unlockPUK(_enteredPUKCode, _newPIN);
}
