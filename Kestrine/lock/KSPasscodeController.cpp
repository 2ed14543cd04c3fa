#include "lock/KSPasscodeController.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSUILockOptions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKTextField.h"

namespace {

constexpr std::int32_t kScreenTypeSimple = static_cast<std::int32_t>(PWPasscodeScreenType::Simple);
constexpr std::int32_t kScreenTypeAlphanumeric = static_cast<std::int32_t>(PWPasscodeScreenType::Alphanumeric);
constexpr std::int32_t kSimpleSixDigits = static_cast<std::int32_t>(PWSimplePasscodeType::SixDigits);
constexpr std::int32_t kSimpleNone = static_cast<std::int32_t>(PWSimplePasscodeType::None);
// The keyboards: the plain one for letters, the number pad otherwise.
constexpr long kKeyboardTypeDefault = 0;
constexpr long kKeyboardTypeNumberPad = 4;
// The lock screen's own request, for the current passcode.
constexpr KSFAuthenticationRequest::Source kShellRequestSource = 0;
// The lock for an emergency call, and how long the lock screen has to come up before the dialer.
constexpr double kEmergencyDialerDelay = 0.25;

std::string text(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, "Kestrine");
}

std::shared_ptr<PWProfileConnection> profiles() {
    return PWProfileConnection::sharedConnection();
}

bool inCall() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->inCall();
}

// When the device last asked for the passcode again, in the profiles' terms
// (seconds since the reference date); none before the first lock.
std::optional<double> lastLockDate() {
    const auto& date = KSUserAuthenticationController::sharedInstance()->lastRevokedAuthenticationDate();
    return date ? std::optional<double>(date->timeIntervalSinceReferenceDate()) : std::nullopt;
}

bool hasCellularTelephony() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->hasCellularTelephony();
}

// The item's one field, with the item as its delegate.
const std::shared_ptr<TKTextField>& firstTextField(const KSAlertItem& item) {
    static const std::shared_ptr<TKTextField> none;
    const auto& controller = item.alertController();
    return controller && !controller->textFields().empty() ? controller->textFields().front() : none;
}

} // namespace

// --- The passcode step

KSPasscodeAlertItem::KSPasscodeAlertItem(KSPasscodeMode mode, std::int32_t unlockScreenType,
                                         std::int32_t simplePasscodeType)
    : _mode(mode), _unlockScreenType(unlockScreenType), _simplePasscodeType(simplePasscodeType),
      _hasEmergencyCall(hasCellularTelephony()) {}

KSPasscodeAlertItem::~KSPasscodeAlertItem() {
    if (const auto& field = firstTextField(*this)) {
        _forgetTextField(*field);
    }
}

void KSPasscodeAlertItem::_forgetTextField(TKTextField& textField) {
    if (textField.delegate().get() == this) {
        textField.setDelegate(nullptr);
    }
}

void KSPasscodeAlertItem::clearAlertController() {
    if (const auto& controller = alertController()) {
        for (const auto& field : controller->textFields()) {
            _forgetTextField(*field);
        }
    }
    KSAlertItem::clearAlertController();
}

void KSPasscodeAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const auto& controller = alertController();
    const std::weak_ptr<KSPasscodeAlertItem> weakSelf = sharedFromThis<KSPasscodeAlertItem>();
    if (const auto& field = firstTextField(*this)) {
        configureTextField(*field);
    } else {
        controller->addTextFieldWithConfigurationHandler([weakSelf](TKTextField& field) {
            if (const auto self = weakSelf.lock()) {
                self->configureTextField(field);
            }
        });
    }
    switch (_mode) {
    case KSPasscodeMode::EnterCurrent:
        controller->setAlertTitle(text("PASSCODE_ALERT_TITLE"));
        controller->setMessage(_errorString.value_or(text("ENTER_CURRENT_PASSCODE")));
        break;
    case KSPasscodeMode::EnterNew:
        controller->setAlertTitle(text("ENTER_NEW_PASSCODE"));
        controller->setMessage(_errorString.value_or(profiles()->localizedDescriptionOfDefaultNewPasscodeConstraints()));
        break;
    case KSPasscodeMode::ConfirmNew:
        controller->setAlertTitle(text("CONFIRM_NEW_PASSCODE"));
        controller->setMessage({});
        break;
    }
    if (_hasEmergencyCall) {
        controller->addAction(_emergencyActionTitled(text(inCall() ? "PASSCODE_ALERT_CANCEL" : "PASSCODE_ALERT_EMERGENCY")));
    }
    controller->addAction(std::make_shared<TKAlertAction>(
        text(_mode == KSPasscodeMode::ConfirmNew ? "PASSCODE_ALERT_DONE" : "PASSCODE_ALERT_NEXT"),
        _hasEmergencyCall ? TKAlertActionStyle::Default : TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->submitPassword();
            }
        }));
}

std::shared_ptr<TKAlertAction> KSPasscodeAlertItem::_emergencyActionTitled(std::string title) {
    const std::weak_ptr<KSPasscodeAlertItem> weakSelf = sharedFromThis<KSPasscodeAlertItem>();
    return std::make_shared<TKAlertAction>(std::move(title), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
        if (const auto self = weakSelf.lock()) {
            self->makeEmergencyCall();
        }
    });
}

void KSPasscodeAlertItem::didEndCall() {
    const auto& controller = alertController();
    if (!_hasEmergencyCall || !controller || controller->actions().empty()) {
        return;
    }
    auto actions = controller->actions();
    actions.front() = _emergencyActionTitled(text("PASSCODE_ALERT_EMERGENCY"));
    controller->_setActions(std::move(actions));
}

void KSPasscodeAlertItem::configureTextField(TKTextField& textField) {
    textField.setSecureTextEntry(true);
    textField.setDelegate(sharedFromThis<KSPasscodeAlertItem>());
    textField.setKeyboardAppearance(TKKeyboardAppearance::Dark);
    textField.setKeyboardType(_unlockScreenType == kScreenTypeAlphanumeric ? kKeyboardTypeDefault
                                                                            : kKeyboardTypeNumberPad);
}

bool KSPasscodeAlertItem::textFieldShouldReturn(TKTextField&) {
    submitPassword();
    return true;
}

bool KSPasscodeAlertItem::textFieldShouldChangeCharactersInRangeReplacementString(
    TKTextField&, std::size_t location, std::size_t length, const std::string& replacement) {
    if (_unlockScreenType != kScreenTypeSimple) {
        return true;
    }
    if (_simplePasscodeType == kSimpleNone) {
        KSLogCommon().error("Illegal condition: unlock type is simple, but no simple passcode type detected.");
    }
    const std::size_t limit = _simplePasscodeType == kSimpleSixDigits ? 6 : 4;
    return location + length < limit || replacement.empty();
}

void KSPasscodeAlertItem::submitPassword() {
    if (_alreadySubmittedPassword) {
        return;
    }
    _alreadySubmittedPassword = true;
    const auto& field = firstTextField(*this);
    KSShellServices::current().lock().passcodeController()->passwordEntered(field ? field->text() : std::string());
}

void KSPasscodeAlertItem::makeEmergencyCall() {
    if (inCall()) {
        KSShellServices::current().telephony().inCallAlertManager()->reactivateAlert();
    } else {
        const auto authentication = KSUserAuthenticationController::sharedInstance();
        if (authentication->hasPasscodeSet()) {
            authentication->revokeAuthenticationImmediatelyForPublicReason("PasscodeController - makeEmergencyCall");
        }
        DispatchQueue::main()->async([] {
            const auto manager = KSShellServices::current().lock().lockScreenManager();
            manager->lockUIFromSourceWithOptions(
                KSLockSource::AfterCall,
                {.lockAutomatically = true, .useScreenOffMode = false, .forceLock = true});
            DispatchQueue::main()->after(kEmergencyDialerDelay, [] {
                if (const auto& lockScreen =
                        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController()) {
                    lockScreen->launchEmergencyDialer();
                }
            });
        });
    }
    KSShellServices::current().lock().passcodeController()->abort();
}

// --- The compliance message

KSPasscodeComplianceAlertItem::KSPasscodeComplianceAlertItem(std::string title, std::string message,
                                                             std::string continueButtonTitle,
                                                             std::optional<std::string> cancelButtonTitle)
    : _title(std::move(title)), _message(std::move(message)), _continueButtonTitle(std::move(continueButtonTitle)),
      _cancelButtonTitle(std::move(cancelButtonTitle)) {}

void KSPasscodeComplianceAlertItem::configureRequirePasscodeForActions(bool locked,
                                                                       bool requirePasscodeForActions) {
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    const std::weak_ptr<KSPasscodeComplianceAlertItem> weakSelf = sharedFromThis<KSPasscodeComplianceAlertItem>();
    const auto answer = [weakSelf](bool comply) {
        return [weakSelf, comply](TKAlertAction&) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            KSShellServices::current().lock().passcodeController()->userWantsToComplyNow(comply);
            self->deactivateForButton();
        };
    };
    if (_cancelButtonTitle) {
        alertController()->addAction(
            std::make_shared<TKAlertAction>(*_cancelButtonTitle, TKAlertActionStyle::Cancel, answer(false)));
    }
    alertController()->addAction(
        std::make_shared<TKAlertAction>(_continueButtonTitle, TKAlertActionStyle::Default, answer(true)));
}

// --- The controller

std::shared_ptr<KSPasscodeController> KSPasscodeController::create() {
    auto controller = std::make_shared<KSPasscodeController>(
        SystemNotificationCenter::sharedInstance(), KSUserAuthenticationController::sharedInstance());
    controller->_startObservingEffectiveSettings();
    return controller;
}

std::shared_ptr<KSPasscodeController> KSLockServices::passcodeController() {
    return _made(_passcodeController, &KSPasscodeController::create);
}

KSPasscodeController::KSPasscodeController(std::weak_ptr<SystemNotificationCenter> systemCenter,
                                           std::weak_ptr<KSFUserAuthenticationController> authentication)
    : _systemCenter(std::move(systemCenter)), _authentication(std::move(authentication)) {}

KSPasscodeController::~KSPasscodeController() {
    const auto center = NotificationCenter::defaultCenter();
    if (_effectiveSettingsObserver) {
        center->removeObserver(_effectiveSettingsObserver.get());
    }
    _stopListeningToTelephonyNotifications();
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
}

void KSPasscodeController::_startObservingEffectiveSettings() {
    if (_effectiveSettingsObserver) {
        return;
    }
    const std::weak_ptr<KSPasscodeController> weakSelf = sharedFromThis<KSPasscodeController>();
    _effectiveSettingsObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(PWEffectiveSettingsChangedNotification), nullptr, DispatchQueue::main(), [weakSelf](const Notification&) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (profiles()->isPasscodeModificationAllowed()) {
                self->checkPasscodeCompliance();
            } else {
                self->abort();
            }
        });
}

void KSPasscodeController::_startListeningToTelephonyNotifications() {
    if (_telephonyNotificationObserver || !hasCellularTelephony()) {
        return;
    }
    const std::weak_ptr<KSPasscodeController> weakSelf = sharedFromThis<KSPasscodeController>();
    _telephonyNotificationObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSActiveCallStateChangedNotification), nullptr, DispatchQueue::main(),
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                if (inCall()) {
                    self->abort();
                } else {
                    self->_didEndCall();
                }
            }
        });
}

void KSPasscodeController::_didEndCall() {
    if (_passcodeAlertItem) {
        _passcodeAlertItem->didEndCall();
    }
}

void KSPasscodeController::_stopListeningToTelephonyNotifications() {
    if (!_telephonyNotificationObserver) {
        return;
    }
    NotificationCenter::defaultCenter()->removeObserver(_telephonyNotificationObserver.get());
    _telephonyNotificationObserver = nullptr;
}

void KSPasscodeController::_startListeningToRestoreCompletedAlertStateChangedNotifications() {
    if (_restoreCompletedAlertStateChangedToken != 0) {
        return;
    }
    const auto center = _systemCenter.lock();
    if (!center) {
        return;
    }
    const std::weak_ptr<KSPasscodeController> weakSelf = sharedFromThis<KSPasscodeController>();
    _restoreCompletedAlertStateChangedToken = center->registerDispatch(
        kRestoreCompletedAlertStateChangedNotification, DispatchQueue::main(), [weakSelf](int) {
            if (const auto self = weakSelf.lock()) {
                self->_restoreCompletedAlertStateChanged();
            }
        });
}

void KSPasscodeController::_stopListeningToRestoreCompletedAlertStateChangedNotifications() {
    if (_restoreCompletedAlertStateChangedToken == 0) {
        return;
    }
    if (const auto center = _systemCenter.lock()) {
        center->cancel(_restoreCompletedAlertStateChangedToken);
    }
    _restoreCompletedAlertStateChangedToken = 0;
}

bool KSPasscodeController::_isRestoreCompletedAlertActive() const {
    const auto center = _systemCenter.lock();
    return center && _restoreCompletedAlertStateChangedToken != 0 &&
           center->isValidToken(_restoreCompletedAlertStateChangedToken) &&
           center->getState(_restoreCompletedAlertStateChangedToken) == 1;
}

void KSPasscodeController::_restoreCompletedAlertStateChanged() {
    if (_delayedComplianceAlertUntilAfterRestoreCompletedAlert && !_isRestoreCompletedAlertActive()) {
        KSLogCommon().info("Activating passcode compliance alert now that the restore completed alert is inactive");
        _delayedComplianceAlertUntilAfterRestoreCompletedAlert = false;
        _activateComplianceAlert();
    }
}

void KSPasscodeController::checkPasscodeCompliance() {
    _dropPasscodeAlertItem();
    _dropComplianceAlertItem();
    _startListeningToTelephonyNotifications();
    _delayedComplianceAlertUntilAfterRestoreCompletedAlert = false;
    _startListeningToRestoreCompletedAlertStateChangedNotifications();
    const std::weak_ptr<KSPasscodeController> weakSelf = sharedFromThis<KSPasscodeController>();
    profiles()->getPasscodeComplianceWarning(lastLockDate(), [weakSelf](const PWPasscodeComplianceWarning& warning) {
        const auto self = weakSelf.lock();
        if (!self || self->_complianceAlertItem) {
            return;
        }
        std::string continueTitle;
        std::optional<std::string> cancelTitle;
        switch (warning.type) {
        case 1: continueTitle = text("NON_COMPLIANT_PASSCODE_CONTINUE"); break;
        case 2:
            continueTitle = text("NON_COMPLIANT_PASSCODE_CONTINUE");
            cancelTitle = text("NON_COMPLIANT_PASSCODE_LATER");
            break;
        case 3:
            continueTitle = text("PASSCODE_REMINDER_CONTINUE");
            cancelTitle = text("PASSCODE_REMINDER_CANCEL");
            break;
        default: return;
        }
        self->_complianceAlertItem = std::make_shared<KSPasscodeComplianceAlertItem>(
            warning.title, warning.message, std::move(continueTitle), std::move(cancelTitle));
        if (self->_isRestoreCompletedAlertActive()) {
            KSLogCommon().info("Dealying activating passcode compliance alert until after restore completed alert");
            self->_delayedComplianceAlertUntilAfterRestoreCompletedAlert = true;
        } else {
            self->_activateComplianceAlert();
        }
    });
}

void KSPasscodeController::_activateComplianceAlert() {
    if (!_complianceAlertItem) {
        return;
    }
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(_complianceAlertItem);
    profiles()->notifyUserHasSeenComplianceMessage(lastLockDate());
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
}

void KSPasscodeController::userWantsToComplyNow(bool comply) {
    _complianceAlertItem = nullptr;
    if (comply) {
        forceUserToChangePasscode();
    }
}

void KSPasscodeController::forceUserToChangePasscode() {
    if (_passcodeAlertItem) {
        return;
    }
    if (profiles()->isPasscodeSet()) {
        _mode = KSPasscodeMode::EnterCurrent;
    } else {
        _previousPasscode.reset();
        _mode = KSPasscodeMode::EnterNew;
    }
    _fetchAndSetUnlockScreenTypeForNewPasscode(_mode == KSPasscodeMode::EnterNew);
    _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(_mode, std::nullopt, _unlockScreenType);
}

void KSPasscodeController::_fetchAndSetUnlockScreenTypeForNewPasscode(bool newPasscode) {
    PWSimplePasscodeType simple = PWSimplePasscodeType::None;
    const PWPasscodeScreenType type = newPasscode ? profiles()->defaultNewPasscodeEntryScreenType(&simple)
                                                  : profiles()->unlockScreenType(&simple);
    KS_ASSERT(type != PWPasscodeScreenType::Simple || simple != PWSimplePasscodeType::None,
              "Cannot be simple and have a non-simple passcode type.");
    _unlockScreenType = static_cast<std::int32_t>(type);
    _simplePasscodeType = static_cast<std::int32_t>(simple);
}

void KSPasscodeController::_presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(
    KSPasscodeMode mode, std::optional<std::string> errorString, std::int32_t unlockScreenType) {
    if (_passcodeAlertItem) {
        KSLogCommon().info("WARNING: Activating passcode compliance alert before existing compliance alert was dimissed");
        _dropPasscodeAlertItem();
    }
    if (!profiles()->isPasscodeModificationAllowed()) {
        KSLogCommon().info("Not presenting the passcode alert: the profiles do not allow the passcode to change");
        return;
    }
    _passcodeAlertItem = std::make_shared<KSPasscodeAlertItem>(mode, unlockScreenType, _simplePasscodeType);
    _passcodeAlertItem->_setErrorString(std::move(errorString));
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(_passcodeAlertItem);
}

void KSPasscodeController::_dropPasscodeAlertItem() {
    if (const auto item = std::exchange(_passcodeAlertItem, nullptr)) {
        item->deactivate();
    }
}

void KSPasscodeController::_dropComplianceAlertItem() {
    if (const auto item = std::exchange(_complianceAlertItem, nullptr)) {
        item->deactivate();
    }
}

void KSPasscodeController::abort() {
    _dropPasscodeAlertItem();
    _dropComplianceAlertItem();
    _stopListeningToTelephonyNotifications();
    _stopListeningToRestoreCompletedAlertStateChangedNotifications();
    _delayedComplianceAlertUntilAfterRestoreCompletedAlert = false;
}

void KSPasscodeController::passwordEntered(const std::string& password) {
    switch (_mode) {
    case KSPasscodeMode::EnterCurrent: {
        bool success = false;
        // An empty passcode is judged like any other: a failed attempt.
        if (const auto authentication = _authentication.lock()) {
            authentication->processAuthenticationRequest(KSFAuthenticationRequest::forPasscode(
                password, kShellRequestSource, [&success](bool succeeded) { success = succeeded; }));
        }
        if (success) {
            _previousPasscode = password;
            _advance();
        } else {
            _failWithError(password, std::nullopt);
        }
        return;
    }
    case KSPasscodeMode::EnterNew: {
        _newPasscode = password;
        PWPasscodeError error;
        if (password.empty()) {
            _failWithError(password, PWPasscodeError{"EmptyPasscode", 0,
                                                     profiles()->localizedDescriptionOfDefaultNewPasscodeConstraints()});
        } else if (profiles()->passcodeMeetsCurrentConstraints(password, &error)) {
            _advance();
        } else {
            _failWithError(password, error);
        }
        return;
    }
    case KSPasscodeMode::ConfirmNew: {
        PWPasscodeError error;
        if (!password.empty() && _newPasscode && password == *_newPasscode) {
            if (profiles()->changePasscode(_previousPasscode, *_newPasscode, &error)) {
                _advance();
            } else {
                _failWithError(password, error);
            }
        } else {
            _failWithError(password, std::nullopt);
        }
        return;
    }
    }
}

void KSPasscodeController::_advance() {
    _dropPasscodeAlertItem();
    switch (_mode) {
    case KSPasscodeMode::EnterCurrent:
        _mode = KSPasscodeMode::EnterNew;
        _fetchAndSetUnlockScreenTypeForNewPasscode(true);
        break;
    case KSPasscodeMode::EnterNew: _mode = KSPasscodeMode::ConfirmNew; break;
    case KSPasscodeMode::ConfirmNew:
        // Done: nothing of the passcodes stays here.
        _stopListeningToRestoreCompletedAlertStateChangedNotifications();
        _previousPasscode.reset();
        _newPasscode.reset();
        return;
    }
    _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(_mode, std::nullopt, _unlockScreenType);
}

void KSPasscodeController::_failWithError(const std::string& password, const std::optional<PWPasscodeError>& error) {
    std::optional<std::string> message;
    bool newPasscode = true;
    switch (_mode) {
    case KSPasscodeMode::EnterCurrent:
        message = text("PASSCODE_ALERT_INCORRECT_PASSCODE");
        newPasscode = false;
        break;
    case KSPasscodeMode::EnterNew:
        if (error && !error->localizedDescription.empty()) {
            message = error->localizedDescription;
        } else if (_unlockScreenType != kScreenTypeSimple) {
            message = profiles()->localizedDescriptionOfDefaultNewPasscodeConstraints();
        }
        break;
    case KSPasscodeMode::ConfirmNew:
        _mode = KSPasscodeMode::EnterNew;
        if (_newPasscode && password == *_newPasscode) {
            message = error ? error->localizedDescription : std::string();
        } else {
            message = KSIconStringWithName(text("CONFIRM_NEW_PASSCODE_MISMATCH"),
                                           profiles()->localizedDescriptionOfDefaultNewPasscodeConstraints());
        }
        break;
    }
    _fetchAndSetUnlockScreenTypeForNewPasscode(newPasscode);
    if (message) {
        _dropPasscodeAlertItem();
        _presentPasscodeAlertItemWithModeAlertItemErrorStringUnlockScreenType(_mode, std::move(message),
                                                                              _unlockScreenType);
    } else if (_passcodeAlertItem) {
        _passcodeAlertItem->_setErrorString(std::nullopt);
    }
}
