#include "legacylock/KSLockScreenNotificationBannerItem.h"

#include "legacylock/KSAwayListItem.h"
#include "lock/KSLockScreenActionHandler.h"

KSLockScreenNotificationBannerItem::KSLockScreenNotificationBannerItem(
    std::shared_ptr<KSAwayListItem> listItem)
    : _listItem(std::move(listItem)) {}

KSUIBannerActionBlock KSLockScreenNotificationBannerItem::action() const {
    const std::weak_ptr<const KSLockScreenNotificationBannerItem> weakSelf =
        sharedFromThis<KSLockScreenNotificationBannerItem>();
    return [weakSelf](const std::shared_ptr<KSUIBannerContext>&, const std::shared_ptr<Object>&) {
        const auto self = std::const_pointer_cast<KSLockScreenNotificationBannerItem>(weakSelf.lock());
        if (!self)
            return;
        if (const auto delegate = self->delegate())
            delegate->bannerItemWasTapped(*self);
        if (const auto handler = self->unlockActionHandler()) {
            handler->handleLockScreenActionWithContext(self->lockScreenActionContext());
        }
    };
}

std::optional<Date> KSLockScreenNotificationBannerItem::sortDate() const {
    return _listItem ? _listItem->timestamp() : std::nullopt;
}

bool KSLockScreenNotificationBannerItem::shouldPlayLightsAndSirens() const {
    return !_listItem || _listItem->shouldPlayLightsAndSirens();
}

bool KSLockScreenNotificationBannerItem::inertWhenLocked() const {
    return _listItem && _listItem->inertWhenLocked();
}
bool KSLockScreenNotificationBannerItem::isCritical() const {
    return _listItem && _listItem->isCritical();
}
bool KSLockScreenNotificationBannerItem::overridesQuietMode() const {
    return _listItem && _listItem->overridesQuietMode();
}
bool KSLockScreenNotificationBannerItem::overridesPocketMode() const {
    return _listItem && _listItem->overridesPocketMode();
}
