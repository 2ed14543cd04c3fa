#include "alerts/KSRemoteAlertContentHostViewController.h"

#include <fmt/format.h>

std::string KSRemoteAlertContentHostViewController::description() const {
    return fmt::format("<{}:{} -> {}:{}>", className(), static_cast<const void*>(this),
                       serviceBundleIdentifier(),
                       _serviceClassName.empty() ? serviceViewControllerClassName() : _serviceClassName);
}

void KSRemoteAlertContentHostViewController::_getPreferredContentSizeWithReplyBlock(
    std::function<void()> reply) {
    const auto service = serviceViewControllerProxy<KSSUIRemoteAlertItemContentServiceInterface>();
    if (!service) {
        // Nothing can answer: the caller goes on with the size it has.
        if (reply)
            reply();
        return;
    }
    std::weak_ptr<KSRemoteAlertContentHostViewController> weakSelf =
        std::static_pointer_cast<KSRemoteAlertContentHostViewController>(sharedFromThis<TKViewController>());
    service->getPreferredContentSizeWithReplyBlock([weakSelf, reply = std::move(reply)](const Size& size) {
        if (const auto self = weakSelf.lock())
            self->setPreferredContentSize(size);
        if (reply)
            reply();
    });
}
