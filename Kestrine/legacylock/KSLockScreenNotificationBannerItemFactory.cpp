#include "legacylock/KSLockScreenNotificationBannerItemFactory.h"

#include "base/KSShellServices.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "legacylock/KSAwaySystemAlertItem.h"
#include "legacylock/KSLockScreenNotificationBulletinBannerItem.h"
#include "legacylock/KSLockScreenNotificationSystemBannerItem.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSLockScreenNotificationBannerItemFactory>
KSLockScreenNotificationBannerItemFactory::create() {
    return std::make_shared<KSLockScreenNotificationBannerItemFactory>();
}

std::shared_ptr<KSLockScreenNotificationBannerItemFactory>
KSLockServices::lockScreenNotificationBannerItemFactory() {
    return _made(_lockScreenNotificationBannerItemFactory,
                 &KSLockScreenNotificationBannerItemFactory::create);
}

bool KSLockScreenNotificationBannerItemFactory::supportsAwayListItem(
    const std::shared_ptr<KSAwayListItem>& item) const {
    if (const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        return bulletinItem->bulletins().empty() ||
               !bulletinItem->bulletins().back()->wantsFullscreenPresentation;
    }
    return std::dynamic_pointer_cast<KSAwaySystemAlertItem>(item) != nullptr;
}

std::shared_ptr<KSLockScreenNotificationBannerItem>
KSLockScreenNotificationBannerItemFactory::bannerItemWithAwayListItemUnlockActionHandlerDelegate(
    const std::shared_ptr<KSAwayListItem>& item, const std::shared_ptr<KSLockScreenActionHandler>& handler,
    const std::shared_ptr<KSLockScreenNotificationBannerItemDelegate>& delegate) const {
    if (!item || !supportsAwayListItem(item))
        return nullptr;
    std::shared_ptr<KSLockScreenNotificationBannerItem> banner;
    if (const auto bulletinItem = std::dynamic_pointer_cast<KSAwayBulletinListItem>(item)) {
        banner = std::make_shared<KSLockScreenNotificationBulletinBannerItem>(bulletinItem);
    } else {
        banner = std::make_shared<KSLockScreenNotificationSystemBannerItem>(
            std::static_pointer_cast<KSAwaySystemAlertItem>(item));
    }
    banner->setUnlockActionHandler(handler);
    banner->setDelegate(delegate);
    return banner;
}
