#include "car/KSCorvidNotificationViewController.h"

#include "car/KSCorvidAlertItemBannerSource.h"
#include "car/KSCorvidBulletinBannerSource.h"

std::shared_ptr<KSCorvidNotificationViewController>
KSCorvidNotificationViewController::make(std::shared_ptr<KSCorvidSessionConfiguring> configuration) {
    auto controller = std::make_shared<KSCorvidNotificationViewController>(std::move(configuration));
    controller->_bannerTarget->setObserver(
        std::static_pointer_cast<KSCorvidBannerTargetObserver>(controller));
    return controller;
}

KSCorvidNotificationViewController::KSCorvidNotificationViewController(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : _configuration(std::move(configuration)), _bannerTarget(KSCorvidBannerTarget::make()),
      _alertItemSource(KSCorvidBannerSource::make<KSCorvidAlertItemBannerSource>(
          _configuration, _bannerTarget->bannerTargetIdentifier())),
      _bulletinSource(KSCorvidBannerSource::make<KSCorvidBulletinBannerSource>(
          _configuration, _bannerTarget->bannerTargetIdentifier())) {}

KSCorvidNotificationViewController::~KSCorvidNotificationViewController() {
    _bannerTarget->setObserver({});
    _bannerTarget->invalidate();
}

bool KSCorvidNotificationViewController::handleMenuEvent() {
    if (_state != kStateShowingBanner) {
        return false;
    }
    dismissCurrent();
    return true;
}

void KSCorvidNotificationViewController::dismissCurrent() {
    _bannerTarget->noteContextCanceled(_currentContext);
}

void KSCorvidNotificationViewController::selectCurrent() {
    _bannerTarget->noteContextSelected(_currentContext);
}

void KSCorvidNotificationViewController::setSuspendedCancellingCurrentForReason(bool suspended,
                                                                                bool cancellingCurrent,
                                                                                const std::string& reason) {
    _bannerTarget->setSuspendedCancellingCurrentForReason(suspended, cancellingCurrent, reason);
}

void KSCorvidNotificationViewController::corvidBannerTargetDidChangeContextWithDismissReason(
    KSCorvidBannerTarget& target, std::int32_t) {
    if (target.currentContext() == _currentContext) {
        return;
    }
    _currentContext = target.currentContext();
    _setState(_currentContext ? kStateShowingBanner : kStateNone);
}

void KSCorvidNotificationViewController::_setState(std::int32_t state) {
    if (state == _state) {
        return;
    }
    const std::int32_t previous = _state;
    _state = state;
    if (const auto delegate = this->delegate()) {
        delegate->notificationViewControllerStateDidChangeFrom(*this, previous);
    }
}
