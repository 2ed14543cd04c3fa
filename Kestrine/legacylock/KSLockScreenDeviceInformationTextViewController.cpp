#include "legacylock/KSLockScreenDeviceInformationTextViewController.h"

#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"

#include "devicefinding/DeviceFindingService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWPlatform.h"

namespace {

std::string trimmingSpacesAndTabs(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::shared_ptr<KSLockScreenDeviceInformationTextView>
KSLockScreenDeviceInformationTextViewController::deviceInformationTextView() {
    return std::static_pointer_cast<KSLockScreenDeviceInformationTextView>(view());
}

void KSLockScreenDeviceInformationTextViewController::loadView() {
    setView(KSLockScreenDeviceInformationTextView::withFrame(Rect{}));
}

void KSLockScreenDeviceInformationTextViewController::setInLostMode(bool inLostMode) {
    if (inLostMode == _inLostMode)
        return;
    _inLostMode = inLostMode;
    _updateText();
}

void KSLockScreenDeviceInformationTextViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSLockScreenDeviceInformationTextViewController> weakSelf =
        sharedFromThis<KSLockScreenDeviceInformationTextViewController>();
    for (const std::string_view name : {PWProfileListChangedNotification, PWCloudConfigurationDidChangeNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock())
                self->_profileStateChangedNotification();
        });
    }
    _updateText();
}

void KSLockScreenDeviceInformationTextViewController::viewDidDisappear(bool animated) {
    NotificationCenter::defaultCenter()->removeObserver(this);
    TKViewController::viewDidDisappear(animated);
}

void KSLockScreenDeviceInformationTextViewController::_profileStateChangedNotification() {
    const std::weak_ptr<KSLockScreenDeviceInformationTextViewController> weakSelf =
        sharedFromThis<KSLockScreenDeviceInformationTextViewController>();
    DispatchQueue::main()->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (self && self->isViewLoaded())
            self->_updateText();
    });
}

std::vector<std::string> KSLockScreenDeviceInformationTextViewController::deviceInformationLinesInLostMode(
    bool inLostMode, const PWProfileConnection& connection) {
    std::vector<std::string> lines;
    if (inLostMode) {
        const std::string footnote = trimmingSpacesAndTabs(DeviceFindingService::sharedInstance()->lostModeFootnote());
        if (!footnote.empty()) {
            std::size_t start = 0;
            for (std::size_t end; (end = footnote.find('\n', start)) != std::string::npos; start = end + 1)
                lines.push_back(footnote.substr(start, end - start));
            lines.push_back(footnote.substr(start));
        }
    }
    if (lines.empty()) {
        for (const std::string& text : {connection.lostModeMessage(), connection.assetTag()}) {
            if (!text.empty())
                lines.push_back(text);
        }
    }
    return lines;
}

std::optional<std::string>
KSLockScreenDeviceInformationTextViewController::supervisionNoticeForConnection(const PWProfileConnection& connection) {
    if (!connection.isSupervised())
        return std::nullopt;
    const std::optional<std::string> name =
        connection.cloudConfigurationDetails()[PWCloudConfigurationOrganizationNameKey].asString();
    // The notice names the kind of device.
    const auto platform = SWPlatform::sharedInstance();
    if (name && !name->empty())
        return KSIconStringWithName(
            KSIconLocalizedString(platform->modelSpecificLocalizedStringKeyForKey("LOCK_SCREEN_SUPERVISION_NOTICE_WITH_ORGNAME")),
            *name);
    return KSIconLocalizedString(platform->modelSpecificLocalizedStringKeyForKey("LOCK_SCREEN_SUPERVISION_NOTICE"));
}

void KSLockScreenDeviceInformationTextViewController::_updateText() {
    if (!isViewLoaded())
        return;
    const auto connection = PWProfileConnection::sharedConnection();
    const auto view = deviceInformationTextView();
    view->setDeviceInformationText(deviceInformationLinesInLostMode(_inLostMode, *connection));
    view->setSupervisionText(supervisionNoticeForConnection(*connection));
}
