#pragma once

#include "banners/KSDefaultBannerViewSource.h"

#include "kestrineui/KSUIBannerItem.h"

#include <memory>

class KSAwayListItem;
class KSLockScreenActionContext;
class KSLockScreenActionHandler;
class KSLockScreenNotificationBannerItem;

// Hears when a lock-screen banner is tapped.
class KSLockScreenNotificationBannerItemDelegate {
public:
    virtual ~KSLockScreenNotificationBannerItemDelegate() = default;
    virtual void bannerItemWasTapped(KSLockScreenNotificationBannerItem& item) = 0;
};

// A lock-screen list item shown as a banner, over a plug-in that asks for
// banners instead of the list. A tap tells the delegate and hands the
// banner's lock-screen action to the unlock action handler. The base shows
// nothing; the kinds supply the texts and images.
class KSLockScreenNotificationBannerItem : public KSUIBannerItem, public KSDefaultBannerViewSource {
public:
    explicit KSLockScreenNotificationBannerItem(std::shared_ptr<KSAwayListItem> listItem);

    const std::shared_ptr<KSAwayListItem>& listItem() const { return _listItem; }
    const std::shared_ptr<KSLockScreenActionHandler>& unlockActionHandler() const {
        return _unlockActionHandler;
    }
    void setUnlockActionHandler(std::shared_ptr<KSLockScreenActionHandler> handler) {
        _unlockActionHandler = std::move(handler);
    }
    std::shared_ptr<KSLockScreenNotificationBannerItemDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenNotificationBannerItemDelegate>& delegate) {
        _delegate = delegate;
    }
    virtual std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const { return nullptr; }

    // --- KSUIBannerItem
    KSUIBannerActionBlock action() const override;
    bool canShowWhileLocked() const override { return true; }
    std::optional<Date> sortDate() const override;
    virtual bool shouldPlayLightsAndSirens() const;
    bool inertWhenLocked() const override;
    bool isCritical() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;

    // --- KSDefaultBannerViewSource
    std::optional<std::string> title() const override { return std::nullopt; }
    std::optional<std::string> subtitle() const override { return std::nullopt; }
    std::optional<std::string> message() const override { return std::nullopt; }
    std::optional<std::string> suppressedMessage() const override { return std::nullopt; }
    std::optional<Date> sourceDate() const override { return sortDate(); }
    std::shared_ptr<TKImage> iconImage() const override { return nullptr; }
    std::optional<std::string> attachmentText() const override { return std::nullopt; }
    std::shared_ptr<TKImage> attachmentImage() const override { return nullptr; }
    bool showMessagePreview() const override { return false; }
    const TDAccessoryIcon* accessoryIconMask() const override { return nullptr; }

private:
    std::shared_ptr<KSAwayListItem> _listItem;
    std::shared_ptr<KSLockScreenActionHandler> _unlockActionHandler;
    std::weak_ptr<KSLockScreenNotificationBannerItemDelegate> _delegate;
};
