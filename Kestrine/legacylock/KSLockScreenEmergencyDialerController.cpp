#include "legacylock/KSLockScreenEmergencyDialerController.h"

void KSLockScreenEmergencyDialerController::activateWithCompletion(std::function<void(bool success)> completion) {
    const std::weak_ptr<KSLockScreenEmergencyDialerController> weakSelf =
        sharedFromThis<KSLockScreenEmergencyDialerController>();
    KSLockScreenEmergencyCallViewController::requestEmergencyCallControllerWithCompletion(
        [weakSelf, completion = std::move(completion)](std::shared_ptr<KSLockScreenEmergencyCallViewController> dialer) {
            const auto self = weakSelf.lock();
            if (!self || self->_active) {
                return;
            }
            if (dialer) {
                self->_active = true;
                self->_viewController = std::move(dialer);
                self->_viewController->setDelegate(self);
            }
            if (completion) {
                completion(self->_viewController != nullptr);
            }
        });
}

void KSLockScreenEmergencyDialerController::deactivate() {
    if (!_active) {
        return;
    }
    _active = false;
    _viewController->setDelegate(nullptr);
    _viewController = nullptr;
}

void KSLockScreenEmergencyDialerController::dismissEmergencyCallViewController(
    KSLockScreenEmergencyCallViewController&) {
    if (!_active)
        return;
    if (const auto delegate = _delegate.lock())
        delegate->emergencyDialerWillDeactivateWithError(*this, std::nullopt);
}

void KSLockScreenEmergencyDialerController::emergencyCallViewControllerDidExitWithError(
    KSLockScreenEmergencyCallViewController&, const std::optional<std::string>& error) {
    if (!_active)
        return;
    if (const auto delegate = _delegate.lock()) {
        delegate->emergencyDialerWillDeactivateWithError(*this, error);
    }
}
