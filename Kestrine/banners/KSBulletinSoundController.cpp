/*
 * Decides whether a bulletin's sound is to be played here, plays it through the shell's sound
 * controller and tracks it by bulletin ID until it ends or is stopped. Plays and removals reported
 * by the observer go through _enqueueBlockForFeedBulletin(), which runs them directly or holds
 * them until bulletinWindowStoppedBeingBusy(). Invalidation, button presses and quiet mode act at
 * once. _playingSounds is the main record; the two ID sets mark entries in it that the observer
 * path started or that killSounds() must spare, so an ID that leaves the map must leave the sets
 * too.
 */
#include "banners/KSBulletinSoundController.h"

#include "assistant/KSUIPluginManager.h"
#include "backlight/KSSoundController.h"
#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinUtilities.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/TonesAndVibrationsService.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUINotificationNames.h"
#include "kestrineui/KSUISound.h"

namespace {

// Feeds are bits and may be combined: 6 is lock screen plus banner. Test these with a mask;
// kFeedSoundOnly is instead compared with the whole value.
constexpr std::uint64_t kFeedLockScreen = 2;
constexpr std::uint64_t kFeedBanner = 4;
constexpr std::uint64_t kFeedModalAlert = 8;
// Sounded only here.
constexpr std::uint64_t kFeedSoundOnly = 16;

// Accepts null because the play path logs the request before it checks the bulletin.
std::string describe(const TDBulletinRef& bulletin) {
    return bulletin ? "<TDBulletin " + bulletin->bulletinID + " section=" + bulletin->sectionID + ">"
                    : std::string("(null)");
}

} // namespace

std::shared_ptr<KSBulletinSoundController> KSBannerServices::bulletinSoundController() {
    KS_ASSERT_MAIN_THREAD();
    // The trace points bracket create(), so the registrations made in _init() fall inside the
    // traced span.
    return _made(_bulletinSoundController, [] {
        KSTracePoint(KSBulletinSoundController::kTracePointWillMake);
        auto controller = KSBulletinSoundController::create();
        KSTracePoint(KSBulletinSoundController::kTracePointMade);
        return controller;
    });
}

// Two steps, because _init() hands out shared and weak pointers to the object, and those need an
// owning shared_ptr to exist first.
std::shared_ptr<KSBulletinSoundController> KSBulletinSoundController::create() {
    auto made = std::make_shared<KSBulletinSoundController>();
    made->_init();
    return made;
}

void KSBulletinSoundController::_init() {
    const auto self = sharedFromThis<KSBulletinSoundController>();
    KSShellServices::current().banners().bulletinWindowController()->addBusyClient(self);
    const std::weak_ptr<KSBulletinSoundController> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(self, std::string(KSAggregateLockStateDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                // Cached here for the button and feed decisions, which read the
                                // flag instead of asking the aggregator again.
                                strong->_deviceIsLocked =
                                    KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState();
                            }
                        });
    for (const auto name : {KSLockButtonPressedNotification, KSMenuButtonPressedNotification}) {
        center->addObserver(self, std::string(name), nullptr, [weakSelf](const Notification& notification) {
            if (const auto strong = weakSelf.lock()) {
                strong->_hardwareButtonPressed(notification);
            }
        });
    }
}

// No shared pointer to this object can be obtained any more during destruction. The aliasing
// constructor gives one that owns nothing and only carries the address, enough to name the client
// to remove. The window controller is asked for only if it exists, so teardown does not create
// one.
KSBulletinSoundController::~KSBulletinSoundController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto windowController = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        windowController->removeBusyClient(std::shared_ptr<KSBulletinBusyClient>(std::shared_ptr<void>(), this));
    }
}

bool KSBulletinSoundController::playSoundForBulletin(const TDBulletinRef& bulletin) {
    return _playSoundForBulletinPlayedInternally(bulletin, false);
}

bool KSBulletinSoundController::isPlayingSoundForBulletin(const TDBulletinRef& bulletin) const {
    return bulletin && _playingSounds.contains(bulletin->bulletinID);
}

void KSBulletinSoundController::killSoundForBulletin(const TDBulletinRef& bulletin) {
    if (bulletin) {
        _stopSoundWithIDInternalOnly(bulletin->bulletinID, false);
    }
}

// Common path of direct and observer plays. `playedInternally` marks the observer's, which a later
// removal may stop. Quiet mode and the one-sound-per-bulletin rule apply to both: a second request
// for an ID still in _playingSounds returns false and leaves the first sound running.
bool KSBulletinSoundController::_playSoundForBulletinPlayedInternally(const TDBulletinRef& bulletin,
                                                                      bool playedInternally) {
    KSLogSound().info("Play sound for bulletin: %@", describe(bulletin));
    if (!bulletin || !bulletin->sound || !_shouldHonorPlaySoundRequestForBulletin(*bulletin) ||
        _playingSounds.contains(bulletin->bulletinID)) {
        return false;
    }
    const auto sound = soundWithTDSound(&*bulletin->sound);
    if (!sound) {
        return false;
    }
    const std::string identifier = bulletin->bulletinID;
    const std::weak_ptr<KSBulletinSoundController> weakSelf = sharedFromThis<KSBulletinSoundController>();
    // The completion holds the controller weakly and a copy of the ID, so a playing sound keeps
    // neither the controller nor the bulletin alive. It clears the ID from all three records,
    // after which the bulletin can sound again.
    const bool played = KSShellServices::current().backlight().soundController()->playSoundEnvironmentsCompletion(
        sound, KSSoundEnvironmentDevice, [weakSelf, identifier] {
            if (const auto self = weakSelf.lock()) {
                self->_playingSounds.erase(identifier);
                self->_internalBulletinsWePlayedSoundsFor.erase(identifier);
                self->_bulletinsRequiringExplicitKill.erase(identifier);
            }
        });
    // Recorded only when the sound started; otherwise a refused play would block later requests
    // for the same ID.
    if (played) {
        _playingSounds[identifier] = sound;
        if (playedInternally) {
            _internalBulletinsWePlayedSoundsFor.insert(identifier);
        }
        if (!bulletin->canBeSilencedByMenuButtonPress) {
            _bulletinsRequiringExplicitKill.insert(identifier);
        }
    }
    return played;
}

// With `internalOnly` set, a sound started through playSoundForBulletin() is left playing; without
// it, whichever sound the ID has is stopped. An unknown ID does nothing.
void KSBulletinSoundController::_stopSoundWithIDInternalOnly(const std::string& identifier, bool internalOnly) {
    if (internalOnly && !_internalBulletinsWePlayedSoundsFor.contains(identifier)) {
        return;
    }
    const auto found = _playingSounds.find(identifier);
    if (found == _playingSounds.end()) {
        return;
    }
    // Keep a reference before erasing: the erase invalidates `found` and may drop the last owner
    // in the map. The records are cleared first, so isPlayingSoundForBulletin() is already false
    // while stopSound() runs.
    const auto sound = found->second;
    _playingSounds.erase(found);
    _internalBulletinsWePlayedSoundsFor.erase(identifier);
    _bulletinsRequiringExplicitKill.erase(identifier);
    KSShellServices::current().backlight().soundController()->stopSound(sound);
}

void KSBulletinSoundController::killSounds() {
    // With nothing recorded as playing, the tone alerts below are not stopped either.
    if (_playingSounds.empty()) {
        return;
    }
    // Works on a copy, since the loop below erases from _playingSounds. With A and B playing and B
    // in the explicit-kill set, the copy is left with A; A is stopped and B stays recorded until
    // it ends, is killed by ID or is invalidated.
    auto silenceable = _playingSounds;
    for (const auto& identifier : _bulletinsRequiringExplicitKill) {
        silenceable.erase(identifier);
    }
    for (const auto& [identifier, sound] : silenceable) {
        _playingSounds.erase(identifier);
        _internalBulletinsWePlayedSoundsFor.erase(identifier);
        KSShellServices::current().backlight().soundController()->stopSound(sound);
    }
    TonesAndVibrationsService::sharedInstance()->stopAllAlerts();
}

// Outside quiet mode each request is honored; inside it only a bulletin flagged to override it.
bool KSBulletinSoundController::_shouldHonorPlaySoundRequestForBulletin(const TDBulletin& bulletin) const {
    return !_quietModeEnabled || bulletin.bulletinAlertShouldOverrideQuietMode;
}

bool KSBulletinSoundController::isDeviceUILocked() const {
    const auto aggregator = KSShellServices::current().lock().lockStateAggregator();
    // Either bit is enough to count as locked.
    return (aggregator->lockState() & (KSLockStateAggregator::kUILocked | KSLockStateAggregator::kBlocked)) != 0;
}

bool KSBulletinSoundController::isLockScreenActive() const {
    // The cast also gives null when no alert is active, so that case counts as no lock screen.
    return std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(KSWorkspaceActiveAlert()) != nullptr;
}

void KSBulletinSoundController::_hardwareButtonPressed(const Notification& notification) {
    // While the device is unlocked, these buttons leave bulletin sounds alone.
    if (_deviceIsLocked && (notification.name() == KSMenuButtonPressedNotification ||
                            notification.name() == KSLockButtonPressedNotification)) {
        killSounds();
    }
}

// True means this controller stays silent. The answer depends on lock state, so the same feed can
// go either way: feed 4 (banner) sounds elsewhere when unlocked, but not when locked.
bool KSBulletinSoundController::_feedSoundsElsewhere(std::uint64_t feed) const {
    if (_deviceIsLocked) {
        if (isDeviceUILocked() && isLockScreenActive()) {
            return (feed & kFeedModalAlert) != 0;
        }
        // Locked without an active lock screen, both bits are required: feed 12 sounds elsewhere,
        // feed 4 or feed 8 alone is sounded here.
        return (feed & kFeedBanner) != 0 && (feed & kFeedModalAlert) != 0;
    }
    // While notifications are suppressed the lock screen bit stops counting: feed 2 is then
    // sounded here, while feed 6 still sounds elsewhere through its banner bit.
    if (KSShellServices::current().assistant().uiPluginManager()->suppressingNotifications()) {
        return (feed & kFeedBanner) != 0;
    }
    return (feed & (kFeedLockScreen | kFeedBanner)) != 0;
}

void KSBulletinSoundController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver&, const TDBulletinRef& bulletin, std::uint64_t feed, bool playLightsAndSirens,
    const std::function<void(bool)>& reply) {
    // Not for a section the front application shows itself.
    const bool plays = bulletin && bulletin->sound && playLightsAndSirens &&
                       (feed == kFeedSoundOnly || !_feedSoundsElsewhere(feed)) &&
                       !KSBulletinShouldSuppressAlertForBulletin(*bulletin);
    // The decision is made now, with the current lock state, even if the sound has to wait. Quiet
    // mode and duplicates are checked again when the block runs.
    if (plays) {
        const std::weak_ptr<KSBulletinSoundController> weakSelf = sharedFromThis<KSBulletinSoundController>();
        _enqueueBlockForFeedBulletin(
            [weakSelf, bulletin] {
                if (const auto self = weakSelf.lock()) {
                    self->_playSoundForBulletinPlayedInternally(bulletin, true);
                }
            },
            feed, bulletin);
    }
    // Answers at once with the decision, not the outcome: a queued play has not started yet, and
    // it can still be refused or be dropped by an invalidation.
    if (reply) {
        reply(plays);
    }
}

// Runs the block before returning when the window is idle. Otherwise the bulletin is stored with
// it, so that observerNoteInvalidatedBulletinIDs() can find the event by ID.
void KSBulletinSoundController::_enqueueBlockForFeedBulletin(std::function<void()> block, std::uint64_t feed,
                                                             const TDBulletinRef& bulletin) {
    if (KSShellServices::current().banners().bulletinWindowController()->isBusy()) {
        _blockQueue.push_back(std::make_shared<KSBulletinEvent>(bulletin, feed, std::move(block)));
        return;
    }
    // bulletinWindowStoppedBeingBusy() must have emptied the queue by now; running a block past
    // waiting ones would break their order.
    KS_ASSERT(_blockQueue.empty(), "The queue should always be empty if the window controller is no longer busy");
    block();
}

void KSBulletinSoundController::observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    if (!bulletin) {
        return;
    }
    // The stop takes the same queue as the play. If both arrive while the window is busy, the play
    // runs first and the stop then finds its sound; stopping at once would find nothing and let
    // the queued play sound afterwards.
    const std::weak_ptr<KSBulletinSoundController> weakSelf = sharedFromThis<KSBulletinSoundController>();
    _enqueueBlockForFeedBulletin(
        [weakSelf, identifier = bulletin->bulletinID] {
            if (const auto self = weakSelf.lock()) {
                self->_stopSoundWithIDInternalOnly(identifier, true);
            }
        },
        kAllFeeds, bulletin);
}

void KSBulletinSoundController::observerNoteInvalidatedBulletinIDs(TDObserver&,
                                                                   const std::vector<std::string>& identifiers) {
    const std::set<std::string> invalidated(identifiers.begin(), identifiers.end());
    // Drops queued plays first, so that none starts after its ID is invalidated. Queued stops for
    // these IDs go too, as the loop below stops their sounds now, including those started
    // directly.
    std::erase_if(_blockQueue, [&](const std::shared_ptr<KSBulletinEvent>& event) {
        return event->bulletin() && invalidated.contains(event->bulletin()->bulletinID);
    });
    for (const auto& identifier : invalidated) {
        _stopSoundWithIDInternalOnly(identifier, false);
    }
}

void KSBulletinSoundController::observerNoteAlertBehaviorOverridesChanged(TDObserver&, std::uint64_t overrides) {
    const bool wasEnabled = _quietModeEnabled;
    // Quiet mode is on for exactly 1; other values turn it off. Sounds are killed only on the
    // change from off to on, so a repeated 1 does not cut off a bulletin that was allowed to
    // override it.
    _quietModeEnabled = overrides == 1;
    if (_quietModeEnabled && !wasEnabled) {
        killSounds();
    }
}

void KSBulletinSoundController::observerNoteAlertBehaviorOverrideStateChanged(TDObserver&, std::uint64_t state) {
    if (state == _quietModeState) {
        return;
    }
    // Stored before posting, so an observer that reads quietModeState() in its handler sees the
    // new value. This state is separate from _quietModeEnabled and does not affect playing.
    _quietModeState = state;
    NotificationCenter::defaultCenter()->post(std::string(kQuietModeStatusChangedNotification),
                                              sharedFromThis<KSBulletinSoundController>());
}

void KSBulletinSoundController::observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) {
    if (!connected) {
        return;
    }
    const std::weak_ptr<KSBulletinSoundController> weakSelf = sharedFromThis<KSBulletinSoundController>();
    // Overrides may have changed while disconnected. The fetched value takes the same path as a
    // reported change, so sounds are killed if quiet mode came on.
    observer.getAlertBehaviorOverridesWithCompletion([weakSelf, &observer](std::uint64_t overrides) {
        if (const auto self = weakSelf.lock()) {
            self->observerNoteAlertBehaviorOverridesChanged(observer, overrides);
        }
    });
}

void KSBulletinSoundController::bulletinWindowStoppedBeingBusy() {
    // Takes the whole queue before running it. A request that arrives from within an event then
    // finds _blockQueue empty, as the assertion in _enqueueBlockForFeedBulletin() requires, and
    // cannot disturb this loop.
    const auto events = std::exchange(_blockQueue, {});
    for (const auto& event : events) {
        event->run();
    }
}
