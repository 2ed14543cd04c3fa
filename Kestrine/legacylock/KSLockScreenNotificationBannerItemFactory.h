#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAwayListItem;
class KSLockScreenActionHandler;
class KSLockScreenNotificationBannerItem;
class KSLockScreenNotificationBannerItemDelegate;

// Decides which lock-screen list items may show as banners and makes them.
class KSLockScreenNotificationBannerItemFactory final : public Object {
public:
    static std::shared_ptr<KSLockScreenNotificationBannerItemFactory> create();

    // Bulletin items, unless their latest bulletin wants the full screen, and system alerts.
    bool supportsAwayListItem(const std::shared_ptr<KSAwayListItem>& item) const;
    // nullptr for nullptr or an item that is not supported.
    std::shared_ptr<KSLockScreenNotificationBannerItem> bannerItemWithAwayListItemUnlockActionHandlerDelegate(
        const std::shared_ptr<KSAwayListItem>& item,
        const std::shared_ptr<KSLockScreenActionHandler>& handler,
        const std::shared_ptr<KSLockScreenNotificationBannerItemDelegate>& delegate) const;
};
