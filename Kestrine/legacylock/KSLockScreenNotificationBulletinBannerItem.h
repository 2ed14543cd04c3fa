#pragma once

#include "legacylock/KSLockScreenNotificationBannerItem.h"

#include <memory>

class KSAwayBulletinListItem;
class KSUISound;

// The banner of a bulletin item: the row's texts, icon and dates, the sound
// of its bulletins (chosen once), and the active bulletin's default action.
class KSLockScreenNotificationBulletinBannerItem final : public KSLockScreenNotificationBannerItem {
public:
    explicit KSLockScreenNotificationBulletinBannerItem(
        const std::shared_ptr<KSAwayBulletinListItem>& listItem);

    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override;
    std::shared_ptr<KSUISound> sound() const override { return _sound; }
    std::optional<std::string> title() const override;
    std::optional<std::string> subtitle() const override;
    std::optional<std::string> message() const override;
    std::shared_ptr<TKImage> iconImage() const override;
    std::shared_ptr<TKImage> attachmentImage() const override;
    // The display date, else the publish date.
    std::optional<Date> sourceDate() const override;

private:
    std::shared_ptr<KSAwayBulletinListItem> _bulletinItem;
    std::shared_ptr<KSUISound> _sound;
};
