/*
 * Takes an unattended installation through consent, cancellation and expiry, and tells the
 * delegate if it is still alive. The flags change before the delegate is called, so a delegate
 * that queries the operation, or cancels it again, meets the new state. The operation must be
 * owned by a shared_ptr, as sharedFromThis() needs one.
 */
#include "softwareupdate/SUAutoInstallOperation.h"

void SUAutoInstallOperation::cancel() {
    if (_cancelled) {
        return;
    }
    _cancelled = true;
    _scheduled = false;
    if (const auto client = delegate()) {
        client->autoInstallOperationWasCancelled(sharedFromThis<SUAutoInstallOperation>());
    }
}

void SUAutoInstallOperation::setAgreementStatus(std::int64_t status) {
    if (status == _agreementStatus) {
        return;
    }
    _agreementStatus = status;
    if (const auto client = delegate(); client && status == kAgreementStatusAccepted) {
        client->autoInstallOperationDidConsent(sharedFromThis<SUAutoInstallOperation>());
    }
}

void SUAutoInstallOperation::expire() {
    // Tests the flag and not isExpired(), so an operation already past its end date still tells
    // its delegate once. An expired operation can still be cancelled, but not the reverse.
    if (_expired || _cancelled) {
        return;
    }
    _expired = true;
    _scheduled = false;
    if (const auto client = delegate()) {
        client->autoInstallOperationDidExpire(sharedFromThis<SUAutoInstallOperation>());
    }
}

void SUAutoInstallOperation::becomeReadyToInstall(SUAutoInstallOperationDelegate::ReadyResponse response) {
    if (const auto client = delegate()) {
        client->autoInstallOperationIsReadyToInstall(sharedFromThis<SUAutoInstallOperation>(), std::move(response));
    }
}

std::shared_ptr<Object> SUAutoInstallOperation::associatedObject(const std::string& key) const {
    const auto found = _associated.find(key);
    return found == _associated.end() ? nullptr : found->second;
}

void SUAutoInstallOperation::setAssociatedObject(const std::string& key, std::shared_ptr<Object> object) {
    if (object) {
        _associated[key] = std::move(object);
    } else {
        // Null removes the key, so the map holds no null objects.
        _associated.erase(key);
    }
}
