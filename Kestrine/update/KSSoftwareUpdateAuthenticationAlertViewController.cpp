#include "update/KSSoftwareUpdateAuthenticationAlertViewController.h"

#include "base/KSShellServices.h"
#include "update/KSAutoInstallForecastDateCache.h"
#include "update/KSAutoInstallOperationAdditions.h"

#include "icons/KSIconStrings.h"
#include "lock/KSPasscodeEntryAlertView.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSDeviceAccessHost.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "softwareupdate/SUAutoInstallOperation.h"
#include "softwareupdate/SUDownload.h"
#include "softwareupdate/SUTermsManager.h"

#include <utility>

KSSoftwareUpdateAuthenticationAlertViewController::KSSoftwareUpdateAuthenticationAlertViewController(
    std::shared_ptr<SUDownload> download, KSSoftwareUpdateInstallType installType,
    std::shared_ptr<SUAutoInstallOperation> installOperation)
    : _download(std::move(download)), _installType(installType), _installOperation(std::move(installOperation)),
      _termsManager(SUTermsManager::sharedManager()) {
    KS_ASSERT(!_installOperation || _installType == KSSoftwareUpdateInstallType::Tonight,
              "InstallType must be InstallTonight to have an install operation.");
}

// Going away without the terms accepted says false, once.
KSSoftwareUpdateAuthenticationAlertViewController::~KSSoftwareUpdateAuthenticationAlertViewController() {
    if (_completion) {
        std::exchange(_completion, nullptr)(false, std::nullopt);
    }
}

bool KSSoftwareUpdateAuthenticationAlertViewController::_hasPasscodeSet() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    return authentication && authentication->hasPasscodeSet();
}

// Only a typed passcode can make the installation key bag.
void KSSoftwareUpdateAuthenticationAlertViewController::passcodeLockViewPasscodeEnteredViaTessel(
    KSUIPasscodeLockView& /*view*/) {}

bool KSSoftwareUpdateAuthenticationAlertViewController::passcodeAlertViewShouldShowAutomaticallyWhenVisible(
    KSPasscodeEntryAlertView& /*view*/) {
    return _hasPasscodeSet();
}

void KSSoftwareUpdateAuthenticationAlertViewController::setVisibleAnimatedCompletion(bool visible, bool animated,
                                                                                    Completion completion) {
    if (_showingTermsAndConditions) {
        if (visible) {
            if (completion) {
                completion(true);
            }
            return;
        }
        _dismissTermsAndConditionsIfNecessaryAnimatedWithCompletion(true, [completion = std::move(completion)] {
            if (completion) {
                completion(true);
            }
        });
        return;
    }
    if (visible) {
        _showInstallTonightWindow();
    }
    if (visible && !_hasPasscodeSet()) {
        _presentTermsAndConditionsWithCompletion([completion = std::move(completion)] {
            if (completion) {
                completion(true);
            }
        });
        return;
    }
    KSPasscodeEntryAlertViewController::setVisibleAnimatedCompletion(visible, animated, std::move(completion));
}

void KSSoftwareUpdateAuthenticationAlertViewController::_authenticationSuccessFromTessel(
    const std::optional<std::string>& passcode, bool /*fromTessel*/) {
    _passcode = passcode;
    _presentTermsAndConditionsWithCompletion(nullptr);
}

void KSSoftwareUpdateAuthenticationAlertViewController::_authenticationCancelled() {
    _dismissSelf(false);
}

// The terms show over a host of their own, presented over the alert.
void KSSoftwareUpdateAuthenticationAlertViewController::_presentTermsAndConditionsWithCompletion(
    std::function<void()> completion) {
    if (_showingTermsAndConditions) {
        if (completion) {
            completion();
        }
        return;
    }
    _termsAndConditionsController = std::make_shared<TKViewController>();
    _termsAndConditionsController->view()->setAlpha(0);
    _termsAndConditionsController->setModalPresentationStyle(TKModalPresentationStyle::FullScreen);
    _showingTermsAndConditions = true;
    const std::weak_ptr<KSSoftwareUpdateAuthenticationAlertViewController> weakSelf =
        sharedFromThis<KSSoftwareUpdateAuthenticationAlertViewController>();
    const auto host = _termsAndConditionsController;
    auto askForTerms = [weakSelf, host, completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self || self->_termsAndConditionsController != host) {
            return;
        }
        self->_termsManager->presentTermsIfNecessaryForUpdateOverHostShowLoadingUI(
            self->_download ? self->_download->descriptor() : std::string(), host, true,
            [weakSelf, completion](bool agreed) {
                if (const auto alert = weakSelf.lock()) {
                    alert->_termsAnswered(agreed, completion);
                }
            });
    };
    // Off screen (no window yet) there is nothing to present over: the
    // terms are asked for at once.
    if (isViewLoaded() && view()->window()) {
        presentViewControllerAnimatedCompletion(host, false, std::move(askForTerms));
    } else {
        askForTerms();
    }
}

void KSSoftwareUpdateAuthenticationAlertViewController::_termsAnswered(bool agreed,
                                                                     const std::function<void()>& completion) {
    _dismissSelf(agreed);
    if (const auto display = this->display()) {
        display->setAlpha(0);
        display->setHidden(true);
    }
    if (completion) {
        completion();
    }
}

void KSSoftwareUpdateAuthenticationAlertViewController::_dismissSelf(bool success) {
    _sendCompletionResponse(success);
    dismissAlert();
}

void KSSoftwareUpdateAuthenticationAlertViewController::_sendCompletionResponse(bool success) {
    if (_completion) {
        std::exchange(_completion, nullptr)(success, _passcode);
    }
    _passcode.reset();
}

void KSSoftwareUpdateAuthenticationAlertViewController::_dismissTermsAndConditionsIfNecessaryAnimatedWithCompletion(
    bool animated, std::function<void()> completion) {
    if (!_showingTermsAndConditions) {
        if (completion) {
            completion();
        }
        return;
    }
    _showingTermsAndConditions = false;
    const auto host = std::exchange(_termsAndConditionsController, nullptr);
    if (host && host->presentingViewController()) {
        dismissViewControllerAnimatedCompletion(animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void KSSoftwareUpdateAuthenticationAlertViewController::deactivate() {
    KSPasscodeEntryAlertViewController::deactivate();
    _sendDeactivationResponseFailureIfNecessary();
}

void KSSoftwareUpdateAuthenticationAlertViewController::_sendDeactivationResponseFailureIfNecessary() {
    _dismissTermsAndConditionsIfNecessaryAnimatedWithCompletion(false, nullptr);
    _sendCompletionResponse(false);
}

void KSSoftwareUpdateAuthenticationAlertViewController::_showInstallTonightWindow() {
    const auto view = passcodeEntryAlertView();
    const auto lockView = view ? view->passcodeLockView() : nullptr;
    if (!lockView || !_installOperation) {
        return;
    }
    const auto cache = KSAutoInstallOperationForecastDateCache(*_installOperation);
    const std::string key = "SOFTWARE_UPDATE_PASSCODE_SUBTITLE_" + cache->formatCardinalityForStartTime() + "_TO_" +
                            cache->formatCardinalityForEndTime();
    lockView->setStatusTitleSubtitle(
        KSIconLocalizedString("SOFTWARE_UPDATE_PASSCODE_TITLE"),
        KSIconStringWithNames(KSIconLocalizedString(key),
                              {cache->roundedStartTimeString(), cache->roundedEndTimeString()}));
}
