#pragma once

#include "banners/KSDefaultBannerViewSource.h"

#include "kestrineui/KSUIBannerItem.h"
#include "tidings/TDBulletin.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDObserver;
class TKImage;

// The banner item of one bulletin, or of several bulletins of one section
// folded into one banner (the seed first). It answers what the banner shows
// and how it behaves, and turns the bulletin's actions into banner actions:
// a folded banner acknowledges every bulletin it stands for, an action that
// needs it asks for an unlock first, and the bulletin is cleared afterwards
// where its action (or, without one, the bulletin) allows. The bulletin is
// read afresh for every question. Main thread only.
class KSBulletinBannerItem final : public KSUIBannerItem, public KSDefaultBannerViewSource {
public:
    static std::shared_ptr<KSBulletinBannerItem>
    itemWithBulletinAndObserver(const TDBulletinRef& bulletin, const std::shared_ptr<TDObserver>& observer);
    // A folded item when `additionalBulletins` is not empty.
    static std::shared_ptr<KSBulletinBannerItem>
    itemWithSeedBulletinAdditionalBulletinsAndObserver(const TDBulletinRef& seed,
                                                       const std::vector<TDBulletinRef>& additionalBulletins,
                                                       const std::shared_ptr<TDObserver>& observer);
    // Use the factories.
    KSBulletinBannerItem(TDBulletinRef seed, std::vector<TDBulletinRef> additionalBulletins,
                         std::shared_ptr<TDObserver> observer);
    ~KSBulletinBannerItem() override;

    const TDBulletinRef& seedBulletin() const { return _seedBulletin; }
    // Empty for an item of one bulletin.
    const std::vector<TDBulletinRef>& additionalBulletins() const { return _additionalBulletins; }
    bool isFolded() const { return !_additionalBulletins.empty(); }
    std::shared_ptr<KSUISound> sound() const override { return _sound; }
    std::string description() const override;

    // What the banner shows.
    std::optional<std::string> title() const override;
    std::optional<std::string> subtitle() const override;
    std::optional<std::string> message() const override;
    std::optional<std::string> suppressedMessage() const override;
    std::optional<Date> sourceDate() const override;
    std::shared_ptr<TKImage> iconImage() const override;
    std::optional<std::string> attachmentText() const override;
    std::shared_ptr<TKImage> attachmentImage() const override;
    bool showMessagePreview() const override;
    const TDAccessoryIcon* accessoryIconMask() const override;

    // How it behaves.
    std::optional<Date> sortDate() const override;
    bool canShowInAssistant() const override { return false; }
    std::shared_ptr<Object> pullDownNotification() const override;
    bool inertWhenLocked() const override;
    bool isCritical() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;

    // Its actions.
    std::shared_ptr<KSUIBannerAction>
    defaultActionWithContext(const std::shared_ptr<Object>& context) const override;
    KSUIBannerActionBlock action() const override;
    std::vector<std::string> subActionLabels() const override;
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override;
    std::shared_ptr<KSUIBannerAction> actionWithIdentifier(const std::string& identifier) const override;
    std::shared_ptr<Object>
    lockScreenActionContextWithContext(const std::shared_ptr<Object>& context) const override;

private:
    TDBulletinRef _seedBulletin;
    std::shared_ptr<TDObserver> _observer;
    std::vector<TDBulletinRef> _additionalBulletins;
    mutable std::shared_ptr<TKImage> _iconImage;
    mutable bool _iconImageMade = false;
    std::shared_ptr<KSUISound> _sound;

    friend class KSBulletinBannerItemTestApi;

    // The bulletin action a tap runs: the seed's own default action (unless
    // a plug-in carries it out); for a folded item, opening the section's
    // application when the home screen shows its icon.
    std::optional<TDBulletinAction> _defaultBBAction() const;
    // The banner action of a bulletin action (none: the item's default
    // handling). Its block answers whether an action ran.
    std::shared_ptr<KSUIBannerAction>
    _uiBannerActionForBBActionContext(const std::optional<TDBulletinAction>& action,
                                      const std::shared_ptr<Object>& context) const;
    bool _runBannerAction(const std::optional<TDBulletinAction>& action, const Value& parameters) const;
};

// When a queued bulletin arrived; kept beside the bulletin for as long as it lives.
void _setReceivedTime(const TDBulletin& bulletin, std::optional<Date> date);
std::optional<Date> _receivedTime(const TDBulletin& bulletin);
