#include "usernotifications/NCNotificationViewController.h"

#include "usernotifications/NCNotificationPlateView.h"

NCNotificationViewController::NCNotificationViewController(NCNotificationRequestRef request, Look look)
    : _request(std::move(request)), _look(look) {}

void NCNotificationViewController::setNotificationRequest(NCNotificationRequestRef request) {
    _request = std::move(request);
    _updateContent();
}

void NCNotificationViewController::setStaticContentProvider(std::shared_ptr<NCNotificationStaticContentProvider> provider) {
    _provider = std::move(provider);
    _updateContent();
}

void NCNotificationViewController::setNotificationRequestStaticContentProvider(
    NCNotificationRequestRef request, std::shared_ptr<NCNotificationStaticContentProvider> provider) {
    _request = std::move(request);
    _provider = std::move(provider);
    _updateContent();
}

NCNotificationContent NCNotificationViewController::displayedContent() const {
    if (_provider) {
        return _provider->content();
    }
    return _request ? _request->content() : NCNotificationContent{};
}

void NCNotificationViewController::setViewFrame(const Rect& frame) {
    if (_plate && _plate->frame().size.width == frame.size.width) {
        _plate->setFrame(frame);
        return;
    }
    if (_plate) {
        _plate->removeFromSuperview();
    }
    _plate = NCNotificationPlateView::withFrame(frame);
    setView(_plate);
    _updateContent();
}

void NCNotificationViewController::loadView() {
    setViewFrame(Rect{});
}

void NCNotificationViewController::notificationStaticContentProviderDidUpdateContent(
    NCNotificationStaticContentProvider& provider) {
    if (&provider == _provider.get()) {
        _updateContent();
    }
}

void NCNotificationViewController::_updateContent() {
    if (_plate) {
        _plate->setContent(displayedContent());
    }
}
