#pragma once

#include "base/KSShellServices.h"
#include "base/KSVolumePressBandit.h"

#include "foundation/Object.h"
#include "kestrineui/KSUIBannerSource.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSUIBannerContext;
class KSUIBannerTargetBase;

// The bulletin banner source of the banner controller: it keeps a queue of
// bulletins waiting to become banners and hands their items to its banner
// target (the first target of the main display) when the target asks. A run
// of four or more bulletins of one section and subtype folds into one
// banner; queued bulletins the front application suppresses are dropped; a
// shown banner whose bulletin is withdrawn goes. It also keeps banners
// prepared for the lock screen's list, so that they appear without delay, and
// presents a bulletin as a modal (pulled-down) banner for one of its actions.
// Its own bulletin observer has no feed, so bulletins reach it only through
// direct calls of the observer-delegate operations. A registry singleton
// made when the bulletin server starts; main thread only.
class KSBulletinBannerController final : public Object,
                                         public TDObserverDelegate,
                                         public KSUIBannerSource,
                                         public KSUIBannerTargetManagerObserver,
                                         public KSVolumePressBandit {
public:
    // Made and set up in one call: what it observes holds it weakly.
    static std::shared_ptr<KSBulletinBannerController> create();
    // Use create(): it also joins the banner target manager.
    KSBulletinBannerController() = default;
    ~KSBulletinBannerController() override;

    // --- For the lock screen's list
    void modallyPresentBannerForBulletinAction(const TDBulletinRef& bulletin, const TDBulletinAction& action);
    void cacheBannerForBulletinCompletion(const TDBulletinRef& bulletin, std::function<void()> completion);
    void removeCachedBannerForBulletinID(const std::string& bulletinID);
    void removeAllCachedBanners();

    // --- Banner source
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    std::shared_ptr<KSUIBannerItem>
    dequeueNextBannerItemForTarget(const KSUIBannerTargetBase& target) override;
    // A default banner view; the context must be this source's (asserted).
    std::shared_ptr<KSUIBannerView>
    newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) override;

    // --- Target manager observer
    void bannerTargetManagerDidAddTarget(KSUIBannerTargetManager& manager,
                                         const std::shared_ptr<KSUIBannerTargetBase>& target) override;
    void bannerTargetManagerDidRemoveTarget(KSUIBannerTargetManager& manager,
                                            const std::shared_ptr<KSUIBannerTargetBase>& target) override;

    // --- Bulletin observer delegate
    void observerAddBulletinForFeed(TDObserver& observer, const TDBulletinRef& bulletin,
                                    std::uint64_t feed) override;
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(
        TDObserver& observer, const TDBulletinRef& bulletin, std::uint64_t feed, bool playLightsAndSirens,
        const std::function<void(bool)>& reply) override;
    void observerModifyBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerRemoveBulletin(TDObserver& observer, const TDBulletinRef& bulletin) override;
    void observerUpdateSectionInfo(TDObserver& observer, const std::string& sectionID) override;
    void observerUpdateSectionInfo(TDObserver& observer, const TDSectionInfo& sectionInfo);
    void observerNoteInvalidatedBulletinIDs(TDObserver& observer,
                                            const std::vector<std::string>& bulletinIDs) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;
    void observerNoteServerReceivedResponseForBulletin(TDObserver& observer, const TDBulletinRef& bulletin);
    void observerNoteAlertBehaviorOverridesChanged(TDObserver& observer, std::uint64_t overrides) override;
    bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(TDObserver& observer) override;
    std::optional<TDThumbnailSizeConstraints>
    observerThumbnailSizeConstraintsForAttachmentType(TDObserver& observer, std::int64_t type) override;
    std::shared_ptr<Object> observerComposedAttachmentImageForTypeThumbnailDataKey(
        TDObserver& observer, std::int64_t type, const Value::Bytes& data, const std::string& key) override;

    // --- Test banners
    void handleVolumeIncrease() override { showTestBanner(true); }
    void handleVolumeDecrease() override { showTestBanner(true); }
    void showTestBanner(bool withActions);

    // --- Inner state, for tests and diagnostics
    const std::vector<TDBulletinRef>& bulletinQueue() const { return _bulletinQueue; }
    const std::shared_ptr<TDObserver>& observer() const { return _observer; }
    const std::set<std::string>& sectionIDsToPend() const { return _sectionIDsToPend; }
    bool quietModeEnabled() const { return _quietModeEnabled; }
    std::shared_ptr<KSUIBannerTargetBase> bannerTarget() const { return _bannerTarget.lock(); }
    const std::map<std::string, std::shared_ptr<KSUIBannerContext>>&
    bulletinIdentifierToBannerContextCache() const {
        return _bulletinIdentifierToBannerContextCache;
    }

private:
    void _init();
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::size_t _indexOfQueuedBulletinID(const std::string& bulletinID) const;
    void _removeBulletin(const TDBulletinRef& bulletin);
    bool _replaceBulletin(const TDBulletinRef& bulletin);
    void _queueBulletin(const TDBulletinRef& bulletin);
    void _removeNextBulletinIfNecessary();
    void _dismissWithdrawnBannerIfNecessaryFromBulletinIDs(const std::set<std::string>& bulletinIDs);
    void
    _syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(const TDBulletinRef& seed,
                                                                const std::vector<TDBulletinRef>& additional);
    std::shared_ptr<KSUIBannerContext> _bannerContextForBulletin(const TDBulletinRef& bulletin);
    void _markLockedBulletinsAsRead();
    void _signalTarget();

    std::vector<TDBulletinRef> _bulletinQueue;
    std::shared_ptr<TDObserver> _observer;
    std::set<std::string> _sectionIDsToPend;
    bool _quietModeEnabled = false;
    // Weak: the target holds its sources, and lives as long as its own owner.
    std::weak_ptr<KSUIBannerTargetBase> _bannerTarget;
    // The manager observed since the controller was made, to leave when it goes.
    std::weak_ptr<KSUIBannerTargetManager> _targetManager;
    std::map<std::string, std::shared_ptr<KSUIBannerContext>> _bulletinIdentifierToBannerContextCache;

    friend class KSBulletinBannerControllerTestApi;

    // The time since an application last cleared its badge decides whether
    // the banner of a withdrawn bulletin goes at once; the application's
    // record answers it (seconds since the reference date, 0 for never)
    // unless a provider is set here.
    static void
    _setLastBadgeClearTimeProvider(std::function<double(const std::string& bundleIdentifier)> provider);
};
