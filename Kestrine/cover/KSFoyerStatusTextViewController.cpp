#include "cover/KSFoyerStatusTextViewController.h"

#include "applications/KSPlatformController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerStatusTextView.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenDeviceInformationTextViewController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "praxwarden/PWProfileConnection.h"

#include <fmt/format.h>

namespace {

constexpr std::string_view kInternalStringTable = "Kestrine-Internal";

bool lockScreenShowsSupervisionText() {
    return KSShellServices::current().base().localDefaults()->lockScreenDefaults()->showSupervisionText();
}

bool lockScreenShowsLegalText() {
    return KSShellServices::current().base().localDefaults()->lockScreenDefaults()->showLegalText();
}

} // namespace

KSFoyerStatusTextViewController::KSFoyerStatusTextViewController()
    : _profileConnection(PWProfileConnection::sharedConnection()) {}

std::shared_ptr<KSFoyerStatusTextView> KSFoyerStatusTextViewController::statusTextView() {
    return std::static_pointer_cast<KSFoyerStatusTextView>(view());
}

void KSFoyerStatusTextViewController::loadView() {
    auto statusView = std::make_shared<KSFoyerStatusTextView>(Rect{});
    statusView->setUserInteractionEnabled(false);
    setView(std::move(statusView));
}

void KSFoyerStatusTextViewController::setOverrideFooterText(std::optional<std::string> text) {
    if (text == _overrideFooterText) return;
    _overrideFooterText = std::move(text);
    _updateText();
}

void KSFoyerStatusTextViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSFoyerStatusTextViewController> weakSelf =
        std::static_pointer_cast<KSFoyerStatusTextViewController>(shared_from_this());
    for (const std::string_view name : {PWProfileListChangedNotification, PWCloudConfigurationDidChangeNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) self->_profileStateChangedNotification();
        });
    }
    _updateText();
}

void KSFoyerStatusTextViewController::viewDidDisappear(bool animated) {
    NotificationCenter::defaultCenter()->removeObserver(this);
    KSFoyerViewControllerBase::viewDidDisappear(animated);
}

void KSFoyerStatusTextViewController::didMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) {
    if (parent) _updateText();
    KSFoyerViewControllerBase::didMoveToParentViewController(parent);
}

void KSFoyerStatusTextViewController::_profileStateChangedNotification() {
    const std::weak_ptr<KSFoyerStatusTextViewController> weakSelf =
        std::static_pointer_cast<KSFoyerStatusTextViewController>(shared_from_this());
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) self->_updateTextForProfiles();
    });
}

void KSFoyerStatusTextViewController::_updateText() {
    if (!isViewLoaded()) return;
    statusTextView()->updateTextsWithBlock([this] {
        _updateTextForProfiles();
        _updateTextForLegal();
    });
    if (const auto delegate = _delegate.lock()) delegate->foyerStatusTextViewControllerContentDidChange(*this);
}

void KSFoyerStatusTextViewController::_updateTextForProfiles() {
    if (!isViewLoaded()) return;
    statusTextView()->updateTextsWithBlock([this] {
        _updateTextForDeviceInformation();
        _updateTextForSupervision();
    });
}

void KSFoyerStatusTextViewController::_updateTextForDeviceInformation() {
    std::vector<std::string> information;
    if (_overrideFooterText && !_overrideFooterText->empty()) {
        information.push_back(*_overrideFooterText);
    } else {
        information = KSLockScreenDeviceInformationTextViewController::deviceInformationLinesInLostMode(
            false, *_profileConnection);
    }
    statusTextView()->setDeviceInformationText(std::move(information));
}

void KSFoyerStatusTextViewController::_updateTextForSupervision() {
    statusTextView()->setSupervisionText(
        lockScreenShowsSupervisionText()
            ? KSLockScreenDeviceInformationTextViewController::supervisionNoticeForConnection(*_profileConnection)
            : std::nullopt);
}

void KSFoyerStatusTextViewController::_updateTextForLegal() {
    const auto platform = KSShellServices::current().applications().platformController();
    statusTextView()->setInternalLegalText(platform->isInternalInstall() && lockScreenShowsLegalText()
                                               ? std::optional<std::string>(legalString())
                                               : std::nullopt);
}

std::string KSFoyerStatusTextViewController::legalString() {
    return fmt::format("{}, {} {}",
                       KSIconLocalizedStringFromTable("INTERNAL_INSTALL_LEGAL_DECLARATION_DO_NOT_LOCALIZE", kInternalStringTable),
                       KSIconLocalizedStringFromTable("INTERNAL_INSTALL_LEGAL_INSTRUCTIONS_DO_NOT_LOCALIZE", kInternalStringTable),
                       KSIconLocalizedStringFromTable("INTERNAL_INSTALL_LEGAL_CONTACT_DO_NOT_LOCALIZE", kInternalStringTable));
}
