#include "alerts/KSDeleteIconAlertItem.h"

#include "alerts/KSAlertController.h"
#include "applications/KSApplication.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIcon.h"

#include <utility>

KSDeleteIconAlertItem::KSDeleteIconAlertItem(std::shared_ptr<KSIcon> icon) : _icon(std::move(icon)) {}

std::shared_ptr<KSApplication> KSDeleteIconAlertItem::_application() const {
    const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(_icon);
    return applicationIcon ? applicationIcon->application() : nullptr;
}

bool KSDeleteIconAlertItem::_isUninstallAllowed() const {
    const auto application = _application();
    return !application || application->isUninstallAllowed();
}

std::string KSDeleteIconAlertItem::alertTitle() const {
    if (!_icon) return {};
    return _isUninstallAllowed() ? _icon->uninstallAlertTitle() : _icon->uninstallAlertTitleNotAllowed();
}

void KSDeleteIconAlertItem::_checkDocumentsInCloudStateIfNeeded() {
    if (_checkedDocumentsInCloudState) return;
    _checkedDocumentsInCloudState = true;
    const auto application = _application();
    if (!application) return;
    _appHasDocumentsOrDataInCloud = application->isCloudDatabaseEnabled() || application->isCloudDocumentsEnabled();
    if (_appHasDocumentsOrDataInCloud) _askedUserAboutDocumentsInCloud = false;
}

void KSDeleteIconAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    _checkDocumentsInCloudStateIfNeeded();
    const bool allowed = _icon && _isUninstallAllowed();
    if (!_icon) {
        _message.clear();
    } else if (!allowed) {
        _message = _icon->uninstallAlertBodyNotAllowed();
    } else {
        std::optional<std::string> body;
        if (_appHasDocumentsOrDataInCloud && !_askedUserAboutDocumentsInCloud) {
            body = _icon->uninstallAlertBodyForAppWithDocumentsOrDataInCloud();
            _askedUserAboutDocumentsInCloud = true;
        }
        if (!body) body = _icon->uninstallAlertBody();
        _message = body.value_or("");
    }
    KSAlertItem::configureRequirePasscodeForActions(locked, requirePasscodeForActions);
    if (!_icon) return;
    const auto controller = alertController();
    const std::weak_ptr<KSDeleteIconAlertItem> weakSelf = sharedFromThis<KSDeleteIconAlertItem>();
    if (allowed) {
        const auto confirm = std::make_shared<TKAlertAction>(
            _icon->uninstallAlertConfirmTitle(), TKAlertActionStyle::Destructive, [weakSelf](TKAlertAction&) {
                if (const auto self = weakSelf.lock()) self->_confirm();
            });
        controller->addAction(confirm);
        controller->setPreferredAction(confirm);
    }
    controller->addAction(std::make_shared<TKAlertAction>(
        _icon->uninstallAlertCancelTitle(), TKAlertActionStyle::Cancel, [weakSelf](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) self->deactivateForButton();
        }));
}

// The platform has neither a health store nor a game service, so no related
// data is ever asked about: confirming removes the icon at once.
void KSDeleteIconAlertItem::_confirm() {
    const auto icon = _icon;
    deactivateForButton();
    if (const auto downloading = std::dynamic_pointer_cast<KSDownloadingIcon>(icon)) {
        if (downloading->isUninstallSupported()) {
            downloading->setUninstalledByUser(true);
            downloading->cancelDownload();
        }
        return;
    }
    if (const auto iconController = KSIconController::sharedInstanceIfExists()) iconController->uninstallIcon(icon);
}
