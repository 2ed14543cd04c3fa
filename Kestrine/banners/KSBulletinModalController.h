#pragma once

#include "banners/KSBulletinAlertHandlerRegistry.h"
#include "banners/KSBulletinWindowClient.h"
#include "base/KSShellServices.h"

#include "foundation/Object.h"
#include "tidings/TDObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSBulletinEvent;
class KSBulletinModalAlert;

// Turns bulletins that ask for a modal alert (feed bit 4, with lights and
// sirens) into modal bulletin alerts, one per bulletin, the newer one
// superseding the older. Events that cannot be shown now (the bulletin
// window is busy, the lock screen is up, the device is passcode-locked) wait
// and are replayed in arrival order once they can. Plug-ins may claim a
// section's alerts through the user agent's handler registry; the controller
// is the handler of last resort. Its own observer has no feed: bulletins
// reach it through direct calls of the observer-delegate operations (and its
// test bulletin). A registry singleton made when the bulletin server starts;
// main thread only.
class KSBulletinModalController final : public Object,
                                        public TDObserverDelegate,
                                        public KSBulletinAlertHandler,
                                        public KSBulletinBusyClient {
public:
    // Made and set up in one call: what it observes holds it weakly.
    static std::shared_ptr<KSBulletinModalController> create();
    static constexpr std::uint64_t kModalFeed = 4;
    static constexpr std::uint64_t kLockScreenFeed = 8;
    static constexpr std::uint64_t kAllFeeds = 159;

    // Use create(): it also starts observing.
    KSBulletinModalController() = default;
    ~KSBulletinModalController() override;

    bool isDeviceUILocked() const;
    bool isDevicePasscodeLocked() const;
    bool isLockScreenActive() const;
    bool isBulletinWindowBusy() const;
    bool canShowAlertForFeed(std::uint64_t feed) const;

    // --- Bulletin observer delegate
    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(
        TDObserver& observer, const TDBulletinRef& bulletin, std::uint64_t feed, bool playLightsAndSirens,
        const std::function<void(bool)>& reply) override;
    void observerModifyBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                       std::uint64_t feed);
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override {
        observerModifyBulletinForFeed(observer, bulletin, kAllFeeds);
    }
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerPurgeReferencesToBulletinID(TDObserver& observer, const std::string& bulletinID);
    void observerNoteInvalidatedBulletinIDs(TDObserver& observer,
                                            const std::vector<std::string>& bulletinIDs) override;
    void observerNoteServerReceivedResponseForBulletin(TDObserver& observer, const TDBulletinRef& bulletin) {
        observerRemoveBulletin(observer, bulletin);
    }
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(TDObserver&) override { return true; }
    std::optional<TDThumbnailSizeConstraints>
    observerThumbnailSizeConstraintsForAttachmentType(TDObserver& observer, std::int64_t type) override;
    std::shared_ptr<Object> observerComposedAttachmentImageForTypeThumbnailDataKey(
        TDObserver& observer, std::int64_t type, const Value::Bytes& data, const std::string& key) override;
    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

    // --- The handler of last resort
    bool bindBulletinForRegistry(const TDBulletinRef&, KSBulletinAlertHandlerRegistryProtocol&) override {
        return true;
    }
    void handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent event, const TDBulletinRef& bulletin,
                                            KSBulletinAlertHandlerRegistryProtocol& registry) override;

    void bulletinWindowStoppedBeingBusy() override { _dequeuePendedEventsIfPossible(); }

    // From a modal bulletin alert as it goes away.
    void destroyingAlertWithBulletin(const KSBulletinModalAlert* alert, const TDBulletinRef& bulletin);

    void showTestBulletin();

    // --- Inner state, for tests and diagnostics
    const std::shared_ptr<TDObserver>& observer() const { return _observer; }
    std::size_t pendedEventCount() const { return _incomingBulletinEventQueue.size(); }
    std::shared_ptr<KSBulletinModalAlert> alertForBulletinID(const std::string& bulletinID) const;
    // None when no handler is bound to it.
    std::shared_ptr<KSBulletinAlertHandler> handlerForBulletinID(const std::string& bulletinID) const;
    bool quietModeEnabled() const { return _quietModeEnabled; }

private:
    void _init();
    void _executeOrPendEventBlockForFeedBulletin(std::function<void()> block, std::uint64_t feed,
                                                 const TDBulletinRef& bulletin);
    void _dequeuePendedEventsIfPossible();
    void _syncDismissalForBulletin(const TDBulletinRef& bulletin);
    void _addBulletin(const TDBulletinRef& bulletin);
    // _sendEventToBoundHandler, run now or held back as the feed says.
    void _sendEventToBoundHandlerWhenAllowed(KSBulletinAlertHandlerEvent event, const TDBulletinRef& bulletin,
                                             std::uint64_t feed);
    void _sendEventToBoundHandler(KSBulletinAlertHandlerEvent event, const TDBulletinRef& bulletin);

    std::shared_ptr<TDObserver> _observer;
    std::vector<std::shared_ptr<KSBulletinEvent>> _incomingBulletinEventQueue;
    // The handler bound to each bulletin; an empty one stands for the
    // controller itself, which does not hold itself.
    std::map<std::string, std::shared_ptr<KSBulletinAlertHandler>> _handlersByBulletinID;
    std::map<std::string, std::weak_ptr<KSBulletinModalAlert>> _alertsByBulletinID;
    bool _quietModeEnabled = false;
};
