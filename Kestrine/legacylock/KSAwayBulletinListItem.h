#pragma once

#include "legacylock/KSAwayListItem.h"

#include "tidings/TDBulletin.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TDObserver;
class TKViewController;

// A row of one bulletin, or of several coalesced ones of one application and
// person. The row shows the active bulletin, the first of `sortedBulletins`;
// every change of the bulletins derives the active bulletin, the dates, the
// image and the message again. The active bulletin and the secondary content
// are read and written under a lock: the list prepares items off the main
// thread.
class KSAwayBulletinListItem final : public KSAwayListItem {
public:
    KSAwayBulletinListItem(const TDBulletinRef& bulletin, std::shared_ptr<TDObserver> observer);
    static std::shared_ptr<KSAwayBulletinListItem>
    withBulletinAndObserver(const TDBulletinRef& bulletin, std::shared_ptr<TDObserver> observer);

    // --- Bulletins
    const std::vector<TDBulletinRef>& bulletins() const { return _bulletins; }
    void addBulletin(const TDBulletinRef& bulletin);
    // Each acts on the held bulletin with the same identifier, if any.
    void removeBulletin(const TDBulletinRef& bulletin);
    void modifyBulletin(const TDBulletinRef& bulletin);
    void removeAllBulletins();
    TDBulletinRef bulletinWithID(const std::string& bulletinID) const;
    bool containsBulletinWithID(const std::string& bulletinID) const {
        return bulletinWithID(bulletinID) != nullptr;
    }
    // Highest subtype priority first, then the latest last-interrupt date.
    std::vector<TDBulletinRef> sortedBulletins() const;
    TDBulletinRef activeBulletin() const;
    void setActiveBulletin(TDBulletinRef bulletin);
    const std::shared_ptr<TDObserver>& observer() const { return _observer; }
    std::int32_t personID() const { return _personID; }
    const std::optional<std::string>& contactInfo() const { return _contactInfo; }

    // --- Display
    std::string title() const;
    std::optional<std::string> subtitle() const;
    const std::optional<std::string>& message() const { return _message; }
    // The display date: the latest of the bulletins' dates.
    const std::optional<Date>& date() const { return _displayDate; }
    std::optional<Date> publishDate() const;
    std::shared_ptr<TKImage> iconImage() const override { return _listItemImage; }
    bool hasEventDate() const;
    std::uint64_t maxMessageLines() const;
    bool wantsFullscreenPresentation() const;
    bool allowsAutomaticRemovalFromLockScreen() const;
    bool canSnooze() const;
    // Attachments are not part of the simulated bulletins: none.
    std::shared_ptr<TKImage> attachmentImage() const { return nullptr; }
    std::shared_ptr<TKViewController> secondaryContentViewController() const;
    void setSecondaryContentViewController(std::shared_ptr<TKViewController> controller);
    bool suppressesMessageForPrivacy() const;

    // --- Coalescing
    bool hasSamePersonAsBulletin(const TDBulletin& bulletin) const;
    bool canCoalesceWithBulletin(const TDBulletin& bulletin) const;

    // --- KSAwayListItem
    Date sortDate() const override { return _sortDate; }
    // The active bulletin's answers; the base ones without one.
    bool isCritical() const override;
    bool inertWhenLocked() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;
    bool shouldPlayLightsAndSirens() const override { return _shouldPlayLightsAndSirens; }
    void setShouldPlayLightsAndSirens(bool play) { _shouldPlayLightsAndSirens = play; }
    bool canBeRemovedByUnlock() const override { return allowsAutomaticRemovalFromLockScreen(); }
    bool canBeRemovedByNotificationCenterPresentation() const override;
    bool wantsHighlightOnInsert() const override { return true; }
    // Fetches the secondary content first, unless there is some already.
    void prepareWithCompletion(Completion completion) override;
    // Sends the active bulletin's snooze action.
    void buttonPressed() override;
    std::string description() const override;

private:
    std::vector<TDBulletinRef>::const_iterator _findBulletinWithID(const std::string& bulletinID) const;
    // Whether a bulletin with that identifier was held (and is now erased).
    bool _eraseBulletinWithID(const std::string& bulletinID);
    void _updateItem();
    std::optional<std::string> _messageForBulletins() const;

    std::vector<TDBulletinRef> _bulletins;
    std::int32_t _personID = -1;
    std::optional<std::string> _contactInfo;
    std::shared_ptr<TDObserver> _observer;
    Date _sortDate = Date::distantPast();
    std::optional<Date> _displayDate;
    std::optional<std::string> _message;
    std::shared_ptr<TKImage> _listItemImage;
    bool _shouldPlayLightsAndSirens = false;
    mutable std::mutex _lock;
    TDBulletinRef _activeBulletin;
    std::shared_ptr<TKViewController> _secondaryContentViewController;
};
