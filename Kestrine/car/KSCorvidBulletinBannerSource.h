#pragma once

#include "base/KSVolumePressBandit.h"
#include "car/KSCorvidBannerSource.h"

#include "tidings/TDObserver.h"

#include <cstdint>
#include <string>

// The car's bulletins, as the notification dispatcher's car destination hands
// them on: a new bulletin is queued unless quiet mode holds it back (an alert
// that overrides quiet mode still comes); a bulletin already queued or on
// screen is updated in place; a removed one leaves the queue, or the screen.
//
// As a volume-press bandit (while one registers it) the volume buttons queue
// sample banners.
class KSCorvidBulletinBannerSource final : public KSCorvidBannerSource,
                                           public TDObserverDelegate,
                                           public KSVolumePressBandit {
public:
    static constexpr std::uint64_t kTestBannerFeed = 128;

    using KSCorvidBannerSource::KSCorvidBannerSource;
    ~KSCorvidBulletinBannerSource() override;

    bool isQuietModeEnabled() const { return _quietModeEnabled; }

    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerNoteServerReceivedResponseForBulletin(TDObserver& observer, const TDBulletinRef& bulletin) {
        observerRemoveBulletin(observer, bulletin);
    }
    // Quiet mode is on exactly while the overrides are 1.
    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;

    // The same, for callers that hold no observer of the bulletin server.
    void addBulletinForFeed(const TDBulletinRef& bulletin, std::uint64_t feed, bool overridesQuietMode);
    void modifyBulletin(const TDBulletinRef& bulletin);
    void removeBulletin(const TDBulletinRef& bulletin);

    // Debug aid: queues a sample calendar banner with the title, numbered
    // from a counter of the process, with a snooze action that does nothing
    // and, when the notification defaults ask for it, the text tone.
    void showTestBanner(const std::string& title);
    void handleVolumeIncrease() override { showTestBanner("Sample Notification - Blah"); }
    void handleVolumeDecrease() override { showTestBanner("Sample Notification - Blah Blah"); }

private:
    bool _quietModeEnabled = false;
};
