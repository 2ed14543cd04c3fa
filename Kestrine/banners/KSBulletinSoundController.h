#pragma once

#include "banners/KSBulletinWindowClient.h"
#include "base/KSShellServices.h"
#include "tidings/TDObserver.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSUISound;
class Notification;

// A play or stop held back while the bulletin window is busy.
class KSBulletinEvent final : public Object {
public:
    KSBulletinEvent(TDBulletinRef bulletin, std::uint64_t feed, std::function<void()> block)
        : _bulletin(std::move(bulletin)), _feed(feed), _block(std::move(block)) {}

    const TDBulletinRef& bulletin() const { return _bulletin; }
    std::uint64_t feed() const { return _feed; }
    void run() const {
        if (_block) {
            _block();
        }
    }

private:
    TDBulletinRef _bulletin;
    std::uint64_t _feed;
    std::function<void()> _block;
};

// Plays a bulletin's sound when no other presentation of it will, as a
// bulletin observer's delegate, and stops bulletin sounds on removal, on the
// home or lock button while locked, and when quiet mode comes on. Plays and
// stops wait while the bulletin window is busy and run in order when it
// stops being busy. Also plays, queries and stops sounds by bulletin
// directly. Sounds started directly are left alone by a removal. A registry
// singleton; main thread only.
class KSBulletinSoundController final : public Object, public TDObserverDelegate, public KSBulletinBusyClient {
public:
    // Made and set up in one call: what it observes holds it weakly.
    static std::shared_ptr<KSBulletinSoundController> create();
    static constexpr std::uint32_t kTracePointWillMake = 730083176;
    static constexpr std::uint32_t kTracePointMade = kTracePointWillMake + 4;
    static constexpr std::uint64_t kAllFeeds = 159;
    static constexpr std::string_view kQuietModeStatusChangedNotification = "KSQuietModeStatusChangedNotification";

    // Use create().
    KSBulletinSoundController() = default;
    ~KSBulletinSoundController() override;

    // Whether the sound started; false without a bulletin or a sound, in quiet
    // mode (unless the bulletin overrides it) and while one already plays.
    bool playSoundForBulletin(const TDBulletinRef& bulletin);
    bool isPlayingSoundForBulletin(const TDBulletinRef& bulletin) const;
    void killSoundForBulletin(const TDBulletinRef& bulletin);
    // Stops every sound that a button press may silence, and the tone alerts.
    void killSounds();
    bool quietModeEnabled() const { return _quietModeEnabled; }
    std::uint64_t quietModeState() const { return _quietModeState; }
    bool isDeviceUILocked() const;
    bool isLockScreenActive() const;

    // --- Bulletin observer
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(TDObserver& observer, const TDBulletinRef& bulletin,
                                                                std::uint64_t feed, bool playLightsAndSirens,
                                                                const std::function<void(bool)>& reply) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;
    void observerNoteAlertBehaviorOverrideStateChanged(TDObserver& observer, std::uint64_t state) override;
    void observerNoteInvalidatedBulletinIDs(TDObserver& observer, const std::vector<std::string>& identifiers) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

    // --- Busy client
    void bulletinWindowStoppedBeingBusy() override;

    std::size_t _queuedEventCount() const { return _blockQueue.size(); }

private:
    void _init();
    bool _playSoundForBulletinPlayedInternally(const TDBulletinRef& bulletin, bool playedInternally);
    void _stopSoundWithIDInternalOnly(const std::string& identifier, bool internalOnly);
    bool _shouldHonorPlaySoundRequestForBulletin(const TDBulletin& bulletin) const;
    void _hardwareButtonPressed(const Notification& notification);
    void _enqueueBlockForFeedBulletin(std::function<void()> block, std::uint64_t feed, const TDBulletinRef& bulletin);
    // Whether another presentation sounds a bulletin of `feed` in the current state.
    bool _feedSoundsElsewhere(std::uint64_t feed) const;

    std::vector<std::shared_ptr<KSBulletinEvent>> _blockQueue;
    std::map<std::string, std::shared_ptr<KSUISound>> _playingSounds;
    std::set<std::string> _internalBulletinsWePlayedSoundsFor;
    std::set<std::string> _bulletinsRequiringExplicitKill;
    bool _deviceIsLocked = false;
    bool _quietModeEnabled = false;
    std::uint64_t _quietModeState = 0;
};
