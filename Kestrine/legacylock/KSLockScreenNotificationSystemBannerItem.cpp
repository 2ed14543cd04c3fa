#include "legacylock/KSLockScreenNotificationSystemBannerItem.h"

#include "base/KSShellServices.h"
#include "legacylock/KSAwaySystemAlertItem.h"
#include "lock/KSLockScreenActionContextFactory.h"

KSLockScreenNotificationSystemBannerItem::KSLockScreenNotificationSystemBannerItem(
    const std::shared_ptr<KSAwaySystemAlertItem>& listItem)
    : KSLockScreenNotificationBannerItem(listItem), _alertItem(listItem) {}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenNotificationSystemBannerItem::lockScreenActionContext() const {
    if (!_alertItem || !_alertItem->currentAlert())
        return nullptr;
    return KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForAlertItem(
        _alertItem->currentAlert());
}

std::optional<std::string> KSLockScreenNotificationSystemBannerItem::title() const {
    return _alertItem ? std::optional(_alertItem->title()) : std::nullopt;
}

std::optional<std::string> KSLockScreenNotificationSystemBannerItem::message() const {
    return _alertItem ? std::optional(_alertItem->message()) : std::nullopt;
}

std::shared_ptr<TKImage> KSLockScreenNotificationSystemBannerItem::iconImage() const {
    return _alertItem ? _alertItem->iconImage() : nullptr;
}
