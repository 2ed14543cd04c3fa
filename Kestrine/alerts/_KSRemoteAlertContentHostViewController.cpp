/*
 * Describes the controller and asks its service for a preferred content size, running the caller's
 * reply with or without a service.
 */
#include "alerts/_KSRemoteAlertContentHostViewController.h"

#include <fmt/format.h>

std::string _KSRemoteAlertContentHostViewController::description() const {
    return fmt::format("<{}:{} -> {}:{}>", className(), static_cast<const void*>(this),
                       serviceBundleIdentifier(),
                       _serviceClassName.empty() ? serviceViewControllerClassName() : _serviceClassName);
}

void _KSRemoteAlertContentHostViewController::_getPreferredContentSizeWithReplyBlock(
    std::function<void()> reply) {
    const auto service = serviceViewControllerProxy<KSSUIRemoteAlertItemContentServiceInterface>();
    if (!service) {
        // Nothing can answer: the caller goes on with the size it has.
        if (reply)
            reply();
        return;
    }
    // Held weakly, so a pending answer does not keep the controller alive. If it is gone, the size
    // is dropped but the reply still runs; otherwise the size is set first and the reply can rely
    // on it.
    std::weak_ptr<_KSRemoteAlertContentHostViewController> weakSelf =
        std::static_pointer_cast<_KSRemoteAlertContentHostViewController>(sharedFromThis<TKViewController>());
    service->getPreferredContentSizeWithReplyBlock([weakSelf, reply = std::move(reply)](const Size& size) {
        if (const auto self = weakSelf.lock())
            self->setPreferredContentSize(size);
        if (reply)
            reply();
    });
}
