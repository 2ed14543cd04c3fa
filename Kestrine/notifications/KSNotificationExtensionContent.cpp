#include "notifications/KSNotificationExtensionContent.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "tidings/TDBulletin.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCInteractiveNotificationHostViewController.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <utility>

std::shared_ptr<KSNotificationExtensionContent> KSNotificationExtensionContent::forBanner(
    const std::shared_ptr<NCNotificationShortLookViewController>& banner, DismissalHandler onDismissal) {
    const auto request = banner ? banner->notificationRequest() : nullptr;
    const auto& bulletin = request ? request->bulletin() : nullptr;
    if (!bulletin || bulletin->secondaryContentRemoteServiceBundleIdentifier.empty() ||
        bulletin->secondaryContentRemoteViewControllerClassName.empty()) {
        return nullptr;
    }
    auto content = std::make_shared<KSNotificationExtensionContent>(banner, std::move(onDismissal));
    content->_request(request);
    return content;
}

KSNotificationExtensionContent::KSNotificationExtensionContent(
    std::weak_ptr<NCNotificationShortLookViewController> banner, DismissalHandler onDismissal)
    : _banner(std::move(banner)), _onDismissal(std::move(onDismissal)) {}

KSNotificationExtensionContent::~KSNotificationExtensionContent() {
    if (!_host) {
        return;
    }
    if (const auto view = _host->viewIfLoaded()) {
        view->removeFromSuperview();
    }
    _host->removeFromParentViewController();
    _host->disconnectInteractiveHost();
}

void KSNotificationExtensionContent::_request(const NCNotificationRequestRef& request) {
    const auto& bulletin = *request->bulletin();
    const Value context{{"title", request->content().title}, {"message", request->content().message}};
    const std::weak_ptr<KSNotificationExtensionContent> weakSelf = sharedFromThis<KSNotificationExtensionContent>();
    NCInteractiveNotificationHostViewController::requestInteractiveNotificationControllerWithNameBundleIdentifierContextCompletion(
        bulletin.secondaryContentRemoteViewControllerClassName, bulletin.secondaryContentRemoteServiceBundleIdentifier,
        context, [weakSelf](const std::shared_ptr<NCInteractiveNotificationHostViewController>& host) {
            const auto self = weakSelf.lock();
            if (!self) {
                if (host) {
                    host->disconnectInteractiveHost();
                }
                return;
            }
            if (host) {
                self->_show(host);
            }
        });
}

void KSNotificationExtensionContent::_show(const std::shared_ptr<NCInteractiveNotificationHostViewController>& host) {
    const auto banner = _banner.lock();
    if (!banner) {
        host->disconnectInteractiveHost();
        return;
    }
    _host = host;
    _host->setInteractiveHostDelegate(sharedFromThis<KSNotificationExtensionContent>());
    banner->addChildViewController(_host);
    banner->view()->addSubview(_host->view());
    _host->didMoveToParentViewController(banner);
    _layOut();
    _host->interactiveNotificationDidAppear();
    KSLogCommon().info("The banner of %{public}@ shows its extension's content",
                       banner->notificationRequest()->sectionIdentifier());
}

void KSNotificationExtensionContent::_layOut() {
    const auto banner = _banner.lock();
    if (!banner || !_host) {
        return;
    }
    const Rect bounds = banner->view()->bounds();
    const double top = NCNotificationShortLookViewController::kBannerHeight;
    const double height = std::min(_host->preferredContentHeight(), std::max(0.0, bounds.height() - top));
    _host->view()->setFrame({{0, top}, {bounds.width(), height}});
}

void KSNotificationExtensionContent::hostViewControllerDidChangePreferredContentSize(TKViewController&) {
    _layOut();
}

void KSNotificationExtensionContent::hostViewControllerDidRequestDismissalWithContext(TKViewController&,
                                                                                      const Value& context) {
    if (_onDismissal) {
        _onDismissal(context);
    }
}
