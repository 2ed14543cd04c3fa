#include "commands/PasscodeCommands.h"

#include "ControlInvocation.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <algorithm>
#include <cctype>

std::vector<ControlCommandTable::Entry> PasscodeCommands::entries() {
    return {{"passcode", &passcode}};
}

void PasscodeCommands::showKeypadForKeptPasscode() {
    const std::shared_ptr<KSFUserAuthenticationController> keyStore =
        KSFUserAuthenticationController::sharedInstance();
    switch (keyStore->hasPasscodeSet() ? keyStore->passcodeKind() : KSFPasscodeKind::FourDigits) {
    case KSFPasscodeKind::FourDigits: KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleFourDigits); break;
    case KSFPasscodeKind::SixDigits: KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleSixDigits); break;
    case KSFPasscodeKind::Numeric: KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleNumeric); break;
    case KSFPasscodeKind::Alphanumeric: KSUISetCurrentPasscodeStyleForUser(KSUIPasscodeStyleAlphanumeric); break;
    }
}

void PasscodeCommands::passcode(const std::shared_ptr<ControlInvocation>& invocation) {
    const ControlArguments& arguments = invocation->arguments();
    const std::shared_ptr<KSFUserAuthenticationController> keyStore =
        KSFUserAuthenticationController::sharedInstance();
    if (arguments.text("ACTION") == "clear") {
        if (arguments.has("CODE")) {
            invocation->failUsage("passcode clear takes no CODE");
            return;
        }
        if (!keyStore->hasPasscodeSet()) {
            invocation->fail("the device has no passcode");
            return;
        }
        if (!keyStore->setPasscode({})) {
            invocation->fail("the key store did not remove the passcode (see the log)");
            return;
        }
        showKeypadForKeptPasscode();
        invocation->succeed("passcode cleared");
        return;
    }
    const std::string code = arguments.text("CODE");
    const bool digits =
        std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits || code.size() < kShortestPasscode || code.size() > kLongestPasscode) {
        // The usage error leaves the code out: it is a secret, even when it is a wrong one.
        invocation->failUsage("CODE must be " + std::to_string(kShortestPasscode) + " to " +
                              std::to_string(kLongestPasscode) + " digits");
        return;
    }
    if (!keyStore->setPasscodeAsItsOwner(code)) {
        invocation->fail("the key store did not take the passcode (see the log)");
        return;
    }
    showKeypadForKeptPasscode();
    invocation->succeed("passcode set");
}
