#pragma once

#include "lock/KSPasscodeEntryAlertViewController.h"
#include "update/KSSoftwareUpdateTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SUAutoInstallOperation;
class SUDownload;
class SUTermsManager;

// What installing an update asks of the user before the software-update
// manager can install it: the passcode (when one is set), from which the
// installation key bag is made, then the update's terms and conditions. It
// reports once, to its completion, whether both were given, with the typed
// passcode (none when no passcode is set): accepted terms report true; a
// cancelled passcode entry, declined terms, or the alert going away in any
// other way report false. A wrong passcode lets the user try again. Only a typed
// passcode counts: a fingerprint match is ignored here. The passcode
// is handed to the completion alone, never logged or kept beyond the alert.
// Main thread only.
class KSSoftwareUpdateAuthenticationAlertViewController final : public KSPasscodeEntryAlertViewController {
public:
    using ResponseBlock = std::function<void(bool success, const std::optional<std::string>& passcode)>;

    // An operation comes only with install tonight (a programming error otherwise).
    KSSoftwareUpdateAuthenticationAlertViewController(std::shared_ptr<SUDownload> download,
                                                      KSSoftwareUpdateInstallType installType,
                                                      std::shared_ptr<SUAutoInstallOperation> installOperation);
    ~KSSoftwareUpdateAuthenticationAlertViewController() override;

    KSSoftwareUpdateInstallType installType() const { return _installType; }
    const std::shared_ptr<SUDownload>& download() const { return _download; }
    const std::shared_ptr<SUAutoInstallOperation>& installOperation() const { return _installOperation; }
    bool isShowingTermsAndConditions() const { return _showingTermsAndConditions; }
    const std::shared_ptr<TKViewController>& termsAndConditionsController() const {
        return _termsAndConditionsController;
    }

    const ResponseBlock& completion() const { return _completion; }
    void setCompletion(ResponseBlock completion) { _completion = std::move(completion); }

    // Without a passcode set, showing goes straight to the terms.
    void setVisibleAnimatedCompletion(bool visible, bool animated, Completion completion) override;
    // A fingerprint match is ignored.
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) override;
    bool passcodeAlertViewShouldShowAutomaticallyWhenVisible(KSPasscodeEntryAlertView& view) override;
    void deactivate() override;
    bool suppressesControlCenter() const override { return true; }
    bool suppressesNotificationCenter() const override { return true; }
    bool suppressesVeska() const override { return true; }

protected:
    void _authenticationSuccessFromTessel(const std::optional<std::string>& passcode, bool fromTessel) override;
    void _authenticationCancelled() override;

private:
    static bool _hasPasscodeSet();
    void _presentTermsAndConditionsWithCompletion(std::function<void()> completion);
    void _termsAnswered(bool agreed, const std::function<void()>& completion);
    void _dismissSelf(bool success);
    void _sendCompletionResponse(bool success);
    void _dismissTermsAndConditionsIfNecessaryAnimatedWithCompletion(bool animated, std::function<void()> completion);
    void _sendDeactivationResponseFailureIfNecessary();

    const std::shared_ptr<SUDownload> _download;
    const KSSoftwareUpdateInstallType _installType;
    const std::shared_ptr<SUAutoInstallOperation> _installOperation;
    const std::shared_ptr<SUTermsManager> _termsManager;
    std::shared_ptr<TKViewController> _termsAndConditionsController;
    bool _showingTermsAndConditions = false;
    std::optional<std::string> _passcode;
    ResponseBlock _completion;

    // Install tonight names the night window above the keypad.
    void _showInstallTonightWindow();
};
