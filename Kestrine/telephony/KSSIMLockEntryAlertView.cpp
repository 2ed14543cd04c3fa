#include "telephony/KSSIMLockEntryAlertView.h"

#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSSIMLockEntryAlert.h"
#include "telephony/KSSIMLockManager.h"

#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "telephony/RadlTelephonyServer.h"
#include "toolkit/TKLabel.h"

namespace {

constexpr std::string_view kDoUnlockMessage = "_doUnlock";
constexpr double kStatusHeight = 24;

} // namespace

std::shared_ptr<KSSIMLockEntryAlertView>
KSSIMLockEntryAlertView::withFrameLanguageCode(const Rect& frame, std::optional<std::string> languageCode) {
    return KSMakeSIMLockEntryView<KSSIMLockEntryAlertView>(frame, std::move(languageCode));
}

void KSSIMLockEntryAlertView::_build() {
    const Rect bounds = this->bounds();
    _titleLabel = std::make_shared<TKLabel>(Rect{{0, 40}, {bounds.size.width, kStatusHeight}});
    _subtitleLabel =
        std::make_shared<TKLabel>(Rect{{0, 40 + kStatusHeight}, {bounds.size.width, kStatusHeight}});
    _titleLabel->setTextAlignment(TKTextAlignment::Center);
    _subtitleLabel->setTextAlignment(TKTextAlignment::Center);
    _passcodeLockView = KSUIPasscodeLockView::withFrame(
        Rect{{0, 40 + 2 * kStatusHeight}, {bounds.size.width, bounds.size.height - 40 - 2 * kStatusHeight}});
    _passcodeLockView->setShowsEmergencyCallButton(false);
    _passcodeLockView->setDelegate(sharedFromThis<KSSIMLockEntryAlertView>());
    addSubview(_titleLabel);
    addSubview(_subtitleLabel);
    addSubview(_passcodeLockView);
}

std::string KSSIMLockEntryAlertView::localizedStringWithKey(std::string_view key) const {
    // The shell has one localisation per language; the current one serves
    // every language code.
    return KSIconLocalizedString(key);
}

std::int64_t KSSIMLockEntryAlertView::_alertStatus() const {
    const auto alert = std::dynamic_pointer_cast<KSSIMLockEntryAlert>(this->alert());
    return alert ? alert->status() : KSShellServices::current().telephony().simLockManager()->status();
}

std::optional<std::string> KSSIMLockEntryAlertView::_attemptsRemainingLabel(std::int32_t count) const {
    if (count <= 0) {
        return std::nullopt;
    }
    if (count == 1) {
        return localizedStringWithKey("PIN_ATTEMPT_REMAINING");
    }
    return KSIconStringWithName(localizedStringWithKey("PIN_ATTEMPTS_REMAINING"), std::to_string(count));
}

std::optional<std::string> KSSIMLockEntryAlertView::titleText() const {
    const std::int64_t status = _alertStatus();
    if (status == KSSIMStatusPINLocked) {
        return localizedStringWithKey("ENTER_PIN_TITLE");
    }
    if (status >= KSSIMStatusNetworkPersonalizationLocked &&
        status <= KSSIMStatusServiceProviderPersonalizationLocked) {
        return localizedStringWithKey("PERSONALIZATION_LOCK_ENTER_CODE");
    }
    return std::nullopt;
}

std::optional<std::string> KSSIMLockEntryAlertView::label() const {
    static constexpr const char* personalizationLabels[] = {
        "NETWORK_LOCKED_LABEL", "CORPORATE_LOCKED_LABEL", "OPERATOR_LOCKED_LABEL", "OPERATOR_SS_LOCKED_LABEL",
        "SERVICE_PROVIDER_LOCKED_LABEL"};
    const std::int64_t status = _alertStatus();
    if (status == KSSIMStatusPINLocked) {
        return _attemptsRemainingLabel(
            KSShellServices::current().telephony().simLockManager()->pinLockAttemptsRemaining());
    }
    if (status >= KSSIMStatusNetworkPersonalizationLocked &&
        status <= KSSIMStatusServiceProviderPersonalizationLocked) {
        return localizedStringWithKey(
            personalizationLabels[status - KSSIMStatusNetworkPersonalizationLocked]);
    }
    return std::nullopt;
}

void KSSIMLockEntryAlertView::_setStatus(const std::optional<std::string>& title,
                                         const std::optional<std::string>& subtitle, bool interaction) {
    _titleLabel->setText(title.value_or(std::string()));
    _subtitleLabel->setText(subtitle.value_or(std::string()));
    _passcodeLockView->setUserInteractionEnabled(interaction);
    if (interaction) {
        _passcodeLockView->becomeFirstResponder();
    }
}

std::string KSSIMLockEntryAlertView::statusTitle() const {
    return _titleLabel->text();
}
std::string KSSIMLockEntryAlertView::statusSubtitle() const {
    return _subtitleLabel->text();
}

void KSSIMLockEntryAlertView::setupCurrentLockAttemptState() {
    _setStatus(titleText(), label(), true);
}

void KSSIMLockEntryAlertView::setupUnlockAttemptState() {
    _setStatus(localizedStringWithKey("WAITING_RESPONSE_TITLE"), localizedStringWithKey("WAIT_FOR_UNLOCK"),
               false);
}

void KSSIMLockEntryAlertView::setupSuccess() {
    _setStatus(localizedStringWithKey("PIN_ENTRY_SUCCESS"), std::string(" "), false);
}

void KSSIMLockEntryAlertView::setupFailureState() {
    const std::int64_t status = _alertStatus();
    std::optional<std::string> title;
    if (status == KSSIMStatusPINLocked) {
        title = localizedStringWithKey("PIN_UNLOCK_FAILED_TITLE");
    } else if (status >= KSSIMStatusNetworkPersonalizationLocked &&
               status <= KSSIMStatusServiceProviderPersonalizationLocked) {
        title = localizedStringWithKey("PERSONALIZATION_UNLOCK_FAILED_TITLE");
    }
    _setStatus(title, label(), true);
    _passcodeLockView->resetForFailedPasscode();
}

void KSSIMLockEntryAlertView::alertDisplayWillBecomeVisible() {
    setupCurrentLockAttemptState();
    KSAlertView::alertDisplayWillBecomeVisible();
}

void KSSIMLockEntryAlertView::_unlock() {
    _code = _passcodeLockView->passcode();
    if (_alertStatus() != KSSIMStatusPINLocked || _code->empty()) {
        return;
    }
    setupUnlockAttemptState();
    auto& delayed = RunLoop::main().delayedMessages();
    delayed.cancelPreviousPerformRequests(this, kDoUnlockMessage, Value());
    std::weak_ptr<KSSIMLockEntryAlertView> weakSelf = sharedFromThis<KSSIMLockEntryAlertView>();
    delayed.performAfterDelay(this, std::string(kDoUnlockMessage), Value(), 0.3, [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_doUnlock();
        }
    });
}

void KSSIMLockEntryAlertView::_doUnlock() {
    if (_alertStatus() == KSSIMStatusPINLocked && _code) {
        RadlTelephonyServer::sharedInstance()->unlockPIN(*_code);
    }
    _code.reset();
}
