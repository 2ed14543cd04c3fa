#pragma once

#include "legacylock/KSLockScreenNotificationBannerItem.h"

#include <memory>

class KSAwaySystemAlertItem;

// The banner of a system alert shown on the lock screen.
class KSLockScreenNotificationSystemBannerItem final : public KSLockScreenNotificationBannerItem {
public:
    explicit KSLockScreenNotificationSystemBannerItem(const std::shared_ptr<KSAwaySystemAlertItem>& listItem);

    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override;
    std::optional<std::string> title() const override;
    std::optional<std::string> message() const override;
    std::shared_ptr<TKImage> iconImage() const override;

private:
    std::shared_ptr<KSAwaySystemAlertItem> _alertItem;
};
