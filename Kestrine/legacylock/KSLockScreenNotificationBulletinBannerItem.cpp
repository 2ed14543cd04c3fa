#include "legacylock/KSLockScreenNotificationBulletinBannerItem.h"

#include "banners/KSBulletinUtilities.h"
#include "base/KSShellServices.h"
#include "legacylock/KSAwayBulletinListItem.h"
#include "lock/KSLockScreenActionContextFactory.h"

namespace {
// Where the user acted: the lock screen.
constexpr std::int64_t kLockScreenOrigin = 4;
} // namespace

KSLockScreenNotificationBulletinBannerItem::KSLockScreenNotificationBulletinBannerItem(
    const std::shared_ptr<KSAwayBulletinListItem>& listItem)
    : KSLockScreenNotificationBannerItem(listItem), _bulletinItem(listItem),
      _sound(listItem ? KSBannerSoundForBulletins(listItem->bulletins()) : nullptr) {}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenNotificationBulletinBannerItem::lockScreenActionContext() const {
    const auto active = _bulletinItem ? _bulletinItem->activeBulletin() : nullptr;
    if (!active)
        return nullptr;
    return KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForBulletin(
        active, active->defaultAction, kLockScreenOrigin, true, nullptr);
}

std::optional<std::string> KSLockScreenNotificationBulletinBannerItem::title() const {
    return _bulletinItem ? std::optional(_bulletinItem->title()) : std::nullopt;
}

std::optional<std::string> KSLockScreenNotificationBulletinBannerItem::subtitle() const {
    return _bulletinItem ? _bulletinItem->subtitle() : std::nullopt;
}

std::optional<std::string> KSLockScreenNotificationBulletinBannerItem::message() const {
    return _bulletinItem ? _bulletinItem->message() : std::nullopt;
}

std::shared_ptr<TKImage> KSLockScreenNotificationBulletinBannerItem::iconImage() const {
    return _bulletinItem ? _bulletinItem->iconImage() : nullptr;
}

std::shared_ptr<TKImage> KSLockScreenNotificationBulletinBannerItem::attachmentImage() const {
    return _bulletinItem ? _bulletinItem->attachmentImage() : nullptr;
}

std::optional<Date> KSLockScreenNotificationBulletinBannerItem::sourceDate() const {
    if (!_bulletinItem)
        return std::nullopt;
    return _bulletinItem->date() ? _bulletinItem->date() : _bulletinItem->publishDate();
}
