/*
 * Runs the removal dialog of an icon in two stages. Configuring the alert looks up cloud use and
 * game data, sends the health store its question without waiting, then settles the message and the
 * buttons. Confirming closes the alert, collects the health answer and either passes on to a
 * second alert about the related data, cancels a download or uninstalls the icon. Flags kept in
 * the item make each lookup happen once, however often the alert is configured.
 */
#include "alerts/KSDeleteIconAlertItem.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSPlayhall.h"
#include "alerts/KSRelatedDataDeletionAlertItem.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIcon.h"

#include "dispatch/DispatchSemaphore.h"
#include "vitalkit/VKHealthStore.h"

#include <utility>

KSDeleteIconAlertItem::KSDeleteIconAlertItem(std::shared_ptr<KSIcon> icon) : _icon(std::move(icon)) {}

std::shared_ptr<KSApplication> KSDeleteIconAlertItem::_application() const {
    // The cast gives null for a missing icon as well as for one of another kind, so both count as
    // having no application.
    const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(_icon);
    return applicationIcon ? applicationIcon->application() : nullptr;
}

bool KSDeleteIconAlertItem::_isUninstallAllowed() const {
    const auto application = _application();
    // An icon without an application has nothing that could forbid its removal, so it counts as
    // removable.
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
    _appHasDocumentsOrDataInCloud = application->info()->isCloudDatabaseEnabled() || application->info()->isCloudDocumentsEnabled();
    if (_appHasDocumentsOrDataInCloud) _askedUserAboutDocumentsInCloud = false;
}

void KSDeleteIconAlertItem::_startCheckingForRelatedExternalDataIfNeeded() {
    if (_checkedForRelatedData) return;
    _checkedForRelatedData = true;
    const auto application = _application();
    if (!application) {
        // With no question sent there is no answer to wait for, so the check is marked finished
        // here and confirming does not block.
        _finishedCheckingForRelatedData = true;
        return;
    }
    _appHasPlaykitData = application->hasPlayhallData() && KSPlayhall::hasAuthenticatedAccount();
    if (!VKHealthStore::isHealthDataAvailable()) {
        _appHasVitalkitData = false;
        _finishedCheckingForRelatedData = true;
        return;
    }
    // The handler shares this response and does not capture the item, so an answer that comes
    // after the timeout, or after the item is destroyed, still has a valid place to go.
    _vitalkitResponse = std::make_shared<VitalkitResponse>();
    _vitalkitResponse->semaphore = std::make_shared<DispatchSemaphore>();
    const std::string bundleIdentifier = application->bundleIdentifier();
    VKHealthStore().sourceExistsWithBundleIdentifier(
        bundleIdentifier, [response = _vitalkitResponse, bundleIdentifier](bool exists,
                                                                           const std::optional<std::string>& error) {
            if (error) {
                KSLogCommon().error("Couldn't determine whether app %{public}@ provided health data: %@",
                                    bundleIdentifier, *error);
            }
            // An error counts as no health data. The result is stored before the signal because
            // the waiting side reads it as soon as it wakes.
            response->hasData = exists && !error;
            response->semaphore->signal();
        });
}

void KSDeleteIconAlertItem::_waitForRelatedDataResponsesIfNeeded() {
    if (_finishedCheckingForRelatedData) return;
    // Set before the wait, so the semaphore is waited on once at most; later calls use the stored
    // result, even after a timeout, which counts as no health data.
    _finishedCheckingForRelatedData = true;
    if (!_vitalkitResponse) return;
    if (_vitalkitResponse->semaphore->wait(kVitalkitResponseTimeout)) {
        _appHasVitalkitData = _vitalkitResponse->hasData;
    } else {
        KSLogCommon().error("Timed out waiting for Vitalkit to respond");
        _appHasVitalkitData = false;
    }
}

bool KSDeleteIconAlertItem::_hasRelatedData() {
    _waitForRelatedDataResponsesIfNeeded();
    return _appHasVitalkitData || _appHasPlaykitData;
}

void KSDeleteIconAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) {
    // Both checks come before the message is chosen: the cloud flag decides its text, and the
    // early question gives the health store time to answer while the user reads.
    _checkDocumentsInCloudStateIfNeeded();
    _startCheckingForRelatedExternalDataIfNeeded();
    const bool allowed = _icon && _isUninstallAllowed();
    if (!_icon) {
        _message.clear();
    } else if (!allowed) {
        _message = _icon->uninstallAlertBodyNotAllowed();
    } else {
        std::optional<std::string> body;
        if (_appHasDocumentsOrDataInCloud && !_askedUserAboutDocumentsInCloud) {
            body = _icon->uninstallAlertBodyForAppWithDocumentsOrDataInCloud();
            // Marked even if the icon has no cloud text, in which case the ordinary body stands
            // in. A second configuration of the same item shows the ordinary body.
            _askedUserAboutDocumentsInCloud = true;
        }
        if (!body) body = _icon->uninstallAlertBody();
        _message = body.value_or("");
    }
    // The alert's message is handed out from _message, so the text is settled before the base
    // class configures the alert.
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

void KSDeleteIconAlertItem::_confirm() {
    const auto icon = _icon;
    deactivateForButton();
    // May block the calling thread until the health store answers or the timeout of 30 seconds
    // passes. The alert has already been told to deactivate by then.
    if (_hasRelatedData()) {
        const auto related =
            std::make_shared<KSRelatedDataDeletionAlertItem>(std::dynamic_pointer_cast<KSApplicationIcon>(icon));
        related->setHasPlaykitData(_appHasPlaykitData);
        related->setHasVitalkitData(_appHasVitalkitData);
        KSShellServices::current().alerts().alertItemsController()->activateAlertItem(related);
        return;
    }
    // A downloading icon never goes on to the uninstall below; one that does not support
    // uninstalling is left as it is.
    if (const auto downloading = std::dynamic_pointer_cast<KSDownloadingIcon>(icon)) {
        if (downloading->isUninstallSupported()) {
            downloading->setUninstalledByUser(true);
            downloading->cancelDownload();
        }
        return;
    }
    if (const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists())
        iconController->uninstalling().uninstallIcon(icon);
}
