// The passcode rules of the management profiles: what a new passcode must
// be, the entry screen that suits it, and the change itself, made through
// the device's authentication controller.
#include "praxwarden/PWProfileConnection.h"

#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include <algorithm>
#include <cctype>

namespace {

// Values of PWPasscodeError::code within PWPasscodeErrorDomain. The first two come from checking a
// passcode against the rules, the last two only from changePasscode.
constexpr std::int64_t kPasscodeTooShortCode = 1;
constexpr std::int64_t kPasscodeNeedsLettersAndNumbersCode = 2;
constexpr std::int64_t kCurrentPasscodeIncorrectCode = 3;
constexpr std::int64_t kPasscodeNotKeptCode = 4;
// The authentication controller's source for a process other than the shell's lock screen.
constexpr KSFAuthenticationRequest::Source kProfileRequestSource = 1;

// True for an empty string as well. The lambda takes unsigned char because std::isdigit is
// undefined for negative values, which a plain char may hold.
bool allDigits(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A null outError means the caller wants only the yes or no. On success the error is left
// untouched, so callers must go by the returned bool and not by the error's contents.
void fail(PWPasscodeError* outError, std::int64_t code, std::string description) {
    if (outError) {
        *outError = PWPasscodeError{std::string(PWPasscodeErrorDomain), code, std::move(description)};
    }
}

} // namespace

void PWProfileConnection::setPasscodeModificationAllowed(bool allowed) {
    if (allowed == _passcodeModificationAllowed) {
        return;
    }
    _passcodeModificationAllowed = allowed;
    _postEffectiveSettingsChanged();
}

bool PWProfileConnection::isPasscodeSet() const {
    return KSFUserAuthenticationController::sharedInstance()->hasPasscodeSet();
}

void PWProfileConnection::setPasscodeConstraints(PasscodeConstraints constraints) {
    // Stored and posted without a comparison, so equal rules post too. A passcode already in force
    // is not checked against the new rules here.
    _passcodeConstraints = constraints;
    _postEffectiveSettingsChanged();
}

PWPasscodeScreenType
PWProfileConnection::defaultNewPasscodeEntryScreenType(PWSimplePasscodeType* outSimplePasscodeType) const {
    // Numeric with no fixed count is what remains when neither branch below applies: letters are
    // not required, and simple passcodes are either forbidden or too short for the minimum.
    PWPasscodeScreenType type = PWPasscodeScreenType::Numeric;
    PWSimplePasscodeType simple = PWSimplePasscodeType::None;
    // Tested first, so required letters win even where simple passcodes are allowed.
    if (_passcodeConstraints.requireAlphanumeric) {
        type = PWPasscodeScreenType::Alphanumeric;
    } else if (_passcodeConstraints.allowSimple && _passcodeConstraints.minimumLength <= 6) {
        type = PWPasscodeScreenType::Simple;
        // Takes the smallest fixed count that satisfies the minimum: 4 or less gives four digits,
        // 5 or 6 gives six. A minimum of 7 fails the condition above and stays Numeric.
        simple = _passcodeConstraints.minimumLength <= 4 ? PWSimplePasscodeType::FourDigits
                                                          : PWSimplePasscodeType::SixDigits;
    }
    if (outSimplePasscodeType) {
        *outSimplePasscodeType = simple;
    }
    return type;
}

// Answers what the last successful changePasscode recorded, without asking the authentication
// controller or looking at the present rules.
PWPasscodeScreenType PWProfileConnection::unlockScreenType(PWSimplePasscodeType* outSimplePasscodeType) const {
    if (outSimplePasscodeType) {
        *outSimplePasscodeType = _unlockSimplePasscodeType;
    }
    return _unlockScreenType;
}

bool PWProfileConnection::passcodeMeetsCurrentConstraints(const std::string& passcode,
                                                          PWPasscodeError* outError) const {
    // Length is judged first, so a passcode that breaks both rules reports only the length: with a
    // minimum of 6 and letters required, "12" gives code 1, while "123456" passes here and gives
    // code 2 below.
    if (passcode.size() < _passcodeConstraints.minimumLength) {
        fail(outError, kPasscodeTooShortCode, localizedDescriptionOfDefaultNewPasscodeConstraints());
        return false;
    }
    if (_passcodeConstraints.requireAlphanumeric) {
        const bool letter = std::ranges::any_of(passcode, [](unsigned char c) { return std::isalpha(c) != 0; });
        const bool digit = std::ranges::any_of(passcode, [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!letter || !digit) {
            fail(outError, kPasscodeNeedsLettersAndNumbersCode, localizedDescriptionOfDefaultNewPasscodeConstraints());
            return false;
        }
    }
    return true;
}

std::string PWProfileConnection::localizedDescriptionOfDefaultNewPasscodeConstraints() const {
    std::string text = "The passcode must be at least " + std::to_string(_passcodeConstraints.minimumLength) +
                       " characters long";
    if (_passcodeConstraints.requireAlphanumeric) {
        text += " and contain at least one letter and one number";
    }
    return text + ".";
}

bool PWProfileConnection::changePasscode(const std::optional<std::string>& from, const std::string& to,
                                         PWPasscodeError* outError) {
    const auto authentication = KSFUserAuthenticationController::sharedInstance();
    // With no current passcode, only an absent `from` matches. Giving one when none is set, or
    // omitting it when one is set, leaves this false, and the controller is not asked.
    bool fromMatches = !from && !authentication->hasPasscodeSet();
    if (from && authentication->hasPasscodeSet()) {
        // The callback writes to a local by reference and the result is read right after this
        // call, so the controller has to answer before it returns.
        authentication->processAuthenticationRequest(
            KSFAuthenticationRequest::forPasscode(*from, kProfileRequestSource,
                                                  [&fromMatches](bool success) { fromMatches = success; }));
    }
    if (!fromMatches) {
        fail(outError, kCurrentPasscodeIncorrectCode, "The current passcode is not correct.");
        return false;
    }
    // The check has already filled outError with its own reason, so nothing is added here.
    if (!passcodeMeetsCurrentConstraints(to, outError)) {
        return false;
    }
    // The passcode is handed over before the screen types below are touched; when that fails, they
    // still describe the previous passcode.
    if (!authentication->setPasscodeAsItsOwner(to)) {
        fail(outError, kPasscodeNotKeptCode, "The new passcode could not be kept.");
        return false;
    }
    // The unlock screen follows the new passcode itself, not the rules: "1234" gives Simple with
    // four digits, "12345" gives Numeric, and "12a4" gives Alphanumeric.
    if (!allDigits(to)) {
        _unlockScreenType = PWPasscodeScreenType::Alphanumeric;
        _unlockSimplePasscodeType = PWSimplePasscodeType::None;
    } else if (to.size() == 4 || to.size() == 6) {
        _unlockScreenType = PWPasscodeScreenType::Simple;
        _unlockSimplePasscodeType = to.size() == 4 ? PWSimplePasscodeType::FourDigits : PWSimplePasscodeType::SixDigits;
    } else {
        _unlockScreenType = PWPasscodeScreenType::Numeric;
        _unlockSimplePasscodeType = PWSimplePasscodeType::None;
    }
    return true;
}

void PWProfileConnection::getPasscodeComplianceWarning(
    std::optional<double> lastLockDate, const std::function<void(const PWPasscodeComplianceWarning&)>& completion) const {
    // Recorded even without a completion; the member is mutable because this query is const.
    _lastComplianceQueryLockDate = lastLockDate;
    if (completion) {
        completion(_complianceWarning);
    }
}

void PWProfileConnection::notifyUserHasSeenComplianceMessage(std::optional<double> lastLockDate) {
    // An unknown date (none) is recorded and counted too, replacing the date given before.
    _lastSeenComplianceMessageLockDate = lastLockDate;
    ++_complianceMessagesSeen;
}
