/*
 * Keeps bulletins by identifier and passes each change to the delegates of the observers whose
 * feeds match. A data provider registers once the server runs; its bulletins pass a section check
 * and wait in a held list until publication is allowed, then reach publishBulletin().
 * Notifications go through deliver(), after the state they report has been stored, and gateways
 * are offered new bulletins there and answer through a callback. Section settings come from the
 * registered providers first and from installed applications second.
 */
#include "tidings/TDBulletinServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Executor.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "tidings/TDDataProvider.h"
#include "tidings/TDObserver.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationLibraryObserver.h"

#include <algorithm>
#include <utility>

namespace {

Logger& TDLogServer() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.tidings", "Server");
    return logger;
}

} // namespace

std::shared_ptr<TDBulletinServer> TDBulletinServer::sharedInstance() {
    return SharedInstance<TDBulletinServer>::get([] { return std::make_shared<TDBulletinServer>(); });
}

std::shared_ptr<TDBulletinServer> TDBulletinServer::sharedInstanceIfExists() {
    return SharedInstance<TDBulletinServer>::ifExists();
}

void TDBulletinServer::setAlertBehaviorOverrides(std::uint64_t overrides) {
    // Stored before delivery, so an observer that reads the value back inside its callback gets
    // the new one. Nothing compares it with the old value: setting the same one again notifies
    // again.
    _alertBehaviorOverrides = overrides;
    deliver(TDObserverFeedSettings, [overrides](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerNoteAlertBehaviorOverridesChanged(observer, overrides);
    });
}

void TDBulletinServer::setAlertBehaviorOverrideState(std::uint64_t state) {
    _alertBehaviorOverrideState = state;
    deliver(TDObserverFeedSettings, [state](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerNoteAlertBehaviorOverrideStateChanged(observer, state);
    });
}

void TDBulletinServer::setSectionOrderRule(std::int64_t rule) {
    _sectionOrderRule = rule;
    deliver(TDObserverFeedSettings, [rule](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerUpdateSectionOrderRule(observer, rule);
    });
}

void TDBulletinServer::setSectionOrder(std::vector<std::string> order) {
    _sectionOrder = std::move(order);
    // The argument has been moved from by now, so the call reads the member instead.
    deliver(TDObserverFeedSettings, [this](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerUpdateSectionOrder(observer, _sectionOrder);
    });
}

void TDBulletinServer::noteSectionInfoChanged(const std::string& sectionID) {
    deliver(TDObserverFeedSettings, [&sectionID](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerUpdateSectionInfo(observer, sectionID);
    });
}

void TDBulletinServer::setConnected(bool connected) {
    _connected = connected;
    // The mask is the complement of TDObserverFeedNone, not the settings feed, so observers of
    // other feeds are told too.
    deliver(~TDObserverFeedNone, [connected](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerNoteServerConnectionStateChanged(observer, connected);
    });
}

void TDBulletinServer::publishBulletin(const TDBulletinRef& bulletin, std::uint64_t feeds) {
    if (!bulletin || bulletin->bulletinID.empty() || feeds == TDObserverFeedNone) {
        TDLogServer().error("Refusing a bulletin without identifier or feed");
        return;
    }
    auto known = _bulletins.find(bulletin->bulletinID);
    if (known != _bulletins.end()) {
        // Only the bulletin is replaced; its order and stored feeds stay, and the feeds passed in
        // are ignored. A bulletin first published with mask 3 stays on feeds 1 and 2 when it is
        // published again with mask 4. Gateways get this modification like other observers, not a
        // second offer.
        known->second.bulletin = bulletin;
        deliver(known->second.feeds, [&bulletin](TDObserver& observer, TDObserverDelegate& delegate) {
            delegate.observerModifyBulletin(observer, bulletin);
        });
        return;
    }
    _bulletins[bulletin->bulletinID] = {bulletin, feeds, _nextPublication++};
    // Each observer hears of the bulletin once, for the first of its feeds the bulletin goes to.
    deliver(feeds, [this, &bulletin, feeds](TDObserver& observer, TDObserverDelegate& delegate) {
        const std::uint64_t common = feeds & observer.observerFeed();
        // Keeps the lowest set bit of the common feeds, as ~x + 1 is the two's complement negation
        // of x. With feeds 6 (binary 0110) and an observer on 12 (1100), common and feed are both
        // 4; a common value of 6 gives 2.
        const std::uint64_t feed = common & (~common + 1);
        if (observer.isGateway()) {
            _offerBulletinToGateway(observer, bulletin, feed);
        } else {
            delegate.observerAddBulletinForFeed(observer, bulletin, feed);
        }
    });
}

void TDBulletinServer::withdrawBulletinWithID(const std::string& bulletinID) {
    auto known = _bulletins.find(bulletinID);
    if (known == _bulletins.end()) {
        return;
    }
    // Copied because the erase destroys the entry while the delegates still need the bulletin and
    // its feeds. Erasing before delivery means an observer that looks the bulletin up while being
    // told no longer finds it.
    Published published = known->second;
    _bulletins.erase(known);
    _gatewayReplies.erase(bulletinID);
    deliver(published.feeds, [&published](TDObserver& observer, TDObserverDelegate& delegate) {
        delegate.observerRemoveBulletin(observer, published.bulletin);
    });
}

void TDBulletinServer::removeBulletinsFromFeed(const std::vector<TDBulletinRef>& bulletins, std::uint64_t feed) {
    for (const auto& bulletin : bulletins) {
        if (!bulletin) {
            continue;
        }
        auto known = _bulletins.find(bulletin->bulletinID);
        if (known == _bulletins.end() || (known->second.feeds & feed) == 0) {
            continue;
        }
        // The copy keeps the bulletin for the delivery below, as the entry may be erased first.
        // Taking feed 1 off feeds 3 leaves 2 and the entry stays; taking off 2 as well leaves 0,
        // and the entry goes.
        Published published = known->second;
        known->second.feeds &= ~feed;
        if (known->second.feeds == 0) {
            _bulletins.erase(known);
        }
        deliver(feed, [&published](TDObserver& observer, TDObserverDelegate& delegate) {
            delegate.observerRemoveBulletin(observer, published.bulletin);
        });
    }
}

TDBulletinRef TDBulletinServer::bulletinWithID(const std::string& bulletinID) const {
    auto known = _bulletins.find(bulletinID);
    return known == _bulletins.end() ? nullptr : known->second.bulletin;
}

std::vector<TDBulletinRef> TDBulletinServer::bulletinsForPublisherMatchIDs(const std::vector<std::string>& matchIDs,
                                                                           const std::string& sectionID) const {
    // The map is ordered by identifier, so each match is collected with its publication number and
    // sorted by that afterwards.
    std::vector<std::pair<std::uint64_t, TDBulletinRef>> found;
    for (const auto& [identifier, published] : _bulletins) {
        const auto& bulletin = *published.bulletin;
        // A bulletin without a match identifier is left out even if matchIDs holds an empty
        // string.
        if (bulletin.sectionID == sectionID && !bulletin.publisherMatchID.empty() &&
            std::find(matchIDs.begin(), matchIDs.end(), bulletin.publisherMatchID) != matchIDs.end()) {
            found.emplace_back(published.order, published.bulletin);
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TDBulletinRef> bulletins;
    bulletins.reserve(found.size());
    for (auto& [order, bulletin] : found) {
        bulletins.push_back(std::move(bulletin));
    }
    return bulletins;
}

void TDBulletinServer::addObserver(const std::shared_ptr<TDObserver>& observer) {
    // setObserverFeed() comes here on each change of feed, so a known observer must not be entered
    // again, or it would hear everything twice.
    auto known = std::find_if(_observers.begin(), _observers.end(),
                              [&](const std::weak_ptr<TDObserver>& o) { return o.lock() == observer; });
    if (known == _observers.end()) {
        _observers.push_back(observer);
    }
}

void TDBulletinServer::removeObserver(const TDObserver* observer) {
    // Expired entries are swept out in the same pass; deliver() merely skips them.
    std::erase_if(_observers, [&](const std::weak_ptr<TDObserver>& o) {
        auto strong = o.lock();
        return !strong || strong.get() == observer;
    });
}

void TDBulletinServer::setAllowsPublication(bool allows) {
    _allowsPublication = allows;
    if (!allows) {
        return;
    }
    // The list is emptied before the first bulletin goes out, so callbacks that hold or withdraw
    // bulletins meanwhile don't change the list being walked.
    for (const Held& held : std::exchange(_heldBulletins, {})) {
        publishBulletin(held.bulletin, held.feeds);
    }
}

std::shared_ptr<TDDataProviderProxy> TDBulletinServer::registerDataProvider(const std::string& serviceName,
                                                                            const std::string& sectionID,
                                                                            TDSectionInfo defaultSectionInfo) {
    if (!_running) {
        TDLogServer().error("Refusing data provider %{public}@ on %{public}@: the server is not running", sectionID,
                            serviceName);
        return nullptr;
    }
    // A section has at most one provider. Nothing in this class removes a registration, so a
    // second attempt is refused even after the first proxy is gone.
    if (sectionID.empty() || _dataProviders.contains(sectionID)) {
        TDLogServer().error("Refusing data provider on %{public}@: section \"%{public}@\" is taken or unnamed",
                            serviceName, sectionID);
        return nullptr;
    }
    // The settings take the section they are registered under, whatever identifier the provider
    // filled in, so the map key and the stored settings agree.
    defaultSectionInfo.sectionID = sectionID;
    _dataProviders[sectionID] = {serviceName, std::move(defaultSectionInfo)};
    return std::make_shared<TDDataProviderProxy>(sectionID);
}

// Tells the settings feed, on the main queue, of the sections of applications
// that came or went (the library reports on its own queue).
class TDBulletinServer::ApplicationSectionWatcher final : public Object, public WKApplicationLibraryObserver {
public:
    explicit ApplicationSectionWatcher(std::weak_ptr<WKApplicationLibrary> library) : library(std::move(library)) {}

    void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                              const Applications& applications) override {
        noteSectionsOf(applications);
    }
    void applicationLibraryDidRemoveApplications(const std::shared_ptr<WKApplicationLibrary>&,
                                                 const Applications& applications) override {
        noteSectionsOf(applications);
    }

    const std::weak_ptr<WKApplicationLibrary> library;

private:
    static void noteSectionsOf(const Applications& applications) {
        // Only the identifiers are collected on the library's queue; the block owns them when it
        // runs later on the main queue.
        std::vector<std::string> sectionIDs;
        for (const auto& application : applications) {
            if (application) sectionIDs.push_back(application->bundleIdentifier());
        }
        DispatchQueue::main()->async([sectionIDs = std::move(sectionIDs)] {
            const auto server = TDBulletinServer::sharedInstanceIfExists();
            for (const auto& sectionID : sectionIDs) {
                if (server) server->noteSectionInfoChanged(sectionID);
            }
        });
    }
};

void TDBulletinServer::_watchApplicationLibrary() const {
    const auto library = WKApplicationLibrary::sharedInstanceIfExists();
    // A watcher whose library is still the current one is kept, so repeated calls don't observe it
    // twice. The method is const, with a mutable watcher, because the const section lookups call
    // it.
    if (!library || (_applicationWatcher && _applicationWatcher->library.lock() == library)) {
        return;
    }
    _applicationWatcher = std::make_shared<ApplicationSectionWatcher>(library);
    library->addObserver(_applicationWatcher);
}

std::optional<TDSectionInfo> TDBulletinServer::_applicationSectionInfo(const std::string& bundleIdentifier) const {
    // Settings the user changed win over the defaults built below. Both paths return a value,
    // which is why allSectionInfos() dereferences the result unchecked.
    if (const auto changed = _applicationSections.find(bundleIdentifier); changed != _applicationSections.end()) {
        return changed->second;
    }
    TDSectionInfo info = TDSectionInfo::defaultSectionInfoForType(0);
    info.sectionID = bundleIdentifier;
    info.showsInLockScreen = true;
    info.pushSettings = TDSectionPushSettingsBadges;
    return info;
}

std::optional<TDSectionInfo> TDBulletinServer::sectionInfoForSectionID(const std::string& sectionID) const {
    if (const auto known = _dataProviders.find(sectionID); known != _dataProviders.end()) {
        return known->second.sectionInfo;
    }
    _watchApplicationLibrary();
    const auto library = WKApplicationLibrary::sharedInstanceIfExists();
    // Installation is checked before saved settings are consulted. After an uninstall the section
    // is therefore unknown, though its settings stay in _applicationSections and apply again if
    // the application returns.
    if (!library || sectionID.empty() || !library->installedApplicationWithBundleIdentifier(sectionID)) {
        return std::nullopt;
    }
    return _applicationSectionInfo(sectionID);
}

std::vector<TDSectionInfo> TDBulletinServer::allSectionInfos() const {
    std::vector<TDSectionInfo> infos;
    for (const auto& [sectionID, registration] : _dataProviders) {
        infos.push_back(registration.sectionInfo);
    }
    _watchApplicationLibrary();
    if (const auto library = WKApplicationLibrary::sharedInstanceIfExists()) {
        for (const auto& application : library->allInstalledApplications()) {
            // A provider's section was listed above already, so an application with the same
            // identifier is skipped.
            if (application && !_dataProviders.contains(application->bundleIdentifier())) {
                infos.push_back(*_applicationSectionInfo(application->bundleIdentifier()));
            }
        }
    }
    return infos;
}

bool TDBulletinServer::setSectionInfo(const TDSectionInfo& sectionInfo) {
    const std::string& sectionID = sectionInfo.sectionID;
    if (auto known = _dataProviders.find(sectionID); known != _dataProviders.end()) {
        known->second.sectionInfo = sectionInfo;
    } else if (sectionInfoForSectionID(sectionID)) {
        _applicationSections[sectionID] = sectionInfo;
    } else {
        TDLogServer().error("Refusing settings for the unknown section %{public}@", sectionID);
        return false;
    }
    noteSectionInfoChanged(sectionID);
    return true;
}

void TDBulletinServer::publishBulletinFromProvider(const TDDataProviderProxy& proxy, const TDBulletinRef& bulletin,
                                                   std::uint64_t feeds) {
    if (!bulletin || bulletin->sectionID != proxy.sectionIdentifier()) {
        TDLogServer().error("Refusing a bulletin outside the section of its data provider %{public}@",
                            proxy.sectionIdentifier());
        return;
    }
    if (!_allowsPublication) {
        // Held bulletins have passed the section check only; publishBulletin() checks identifier
        // and feeds when they are released.
        _heldBulletins.push_back({bulletin, feeds});
        return;
    }
    publishBulletin(bulletin, feeds);
}

void TDBulletinServer::withdrawBulletinFromProvider(const TDDataProviderProxy& proxy,
                                                    const std::string& bulletinID) {
    // Without this a withdrawn bulletin would still go out once publication is allowed. One
    // identifier can be both published and held, when publication was stopped between two
    // versions, so the published one is looked for as well.
    std::erase_if(_heldBulletins, [&](const Held& held) {
        return held.bulletin->bulletinID == bulletinID && held.bulletin->sectionID == proxy.sectionIdentifier();
    });
    const auto published = bulletinWithID(bulletinID);
    if (published && published->sectionID == proxy.sectionIdentifier()) {
        withdrawBulletinWithID(bulletinID);
    }
}

std::optional<bool> TDBulletinServer::systemState(std::uint64_t state) const {
    auto known = _systemStates.find(state);
    return known == _systemStates.end() ? std::nullopt : std::optional(known->second);
}

unsigned TDBulletinServer::systemEventCount(std::uint64_t event) const {
    auto known = _systemEventCounts.find(event);
    return known == _systemEventCounts.end() ? 0 : known->second;
}

void TDBulletinServer::_offerBulletinToGateway(TDObserver& gateway, const TDBulletinRef& bulletin,
                                               std::uint64_t feed) {
    // The offer may run later on the gateway's queue, so it holds observer and server weakly and
    // checks them again when it runs. The bulletin reference is captured by value to outlast this
    // call.
    std::weak_ptr<TDObserver> weakGateway = gateway.sharedFromThis<TDObserver>();
    std::weak_ptr<TDBulletinServer> weakSelf = sharedFromThis<TDBulletinServer>();
    auto offer = [weakGateway, weakSelf, bulletin, feed] {
        const auto observer = weakGateway.lock();
        const auto delegate = observer ? observer->delegate().lock() : nullptr;
        if (!delegate || !observer->isValid() || !weakSelf.lock()) {
            return;
        }
        delegate->observerAddBulletinForFeedPlayLightsAndSirensWithReply(
            *observer, bulletin, feed, bulletin->sound.has_value(),
            [weakSelf, bulletinID = bulletin->bulletinID, name = *observer->gatewayName()](bool presented) {
                const auto self = weakSelf.lock();
                // An answer for a bulletin no longer published is dropped; storing it would
                // recreate the entry that withdrawBulletinWithID() erased. A later answer under
                // the same gateway name replaces the earlier one.
                if (self && self->_bulletins.contains(bulletinID)) {
                    self->_gatewayReplies[bulletinID][name] = presented;
                }
            });
    };
    // Without a queue the offer is made at once, inside publishBulletin().
    if (gateway.queue()) {
        gateway.queue()->async(std::move(offer));
    } else {
        offer();
    }
}

std::optional<bool> TDBulletinServer::gatewayReplyForBulletinID(const std::string& bulletinID,
                                                                const std::string& gatewayName) const {
    const auto replies = _gatewayReplies.find(bulletinID);
    // No value means no answer is recorded, which differs from an answer of false.
    if (replies == _gatewayReplies.end()) {
        return std::nullopt;
    }
    const auto reply = replies->second.find(gatewayName);
    return reply == replies->second.end() ? std::nullopt : std::optional<bool>(reply->second);
}

void TDBulletinServer::deliver(std::uint64_t feed,
                               const std::function<void(TDObserver&, TDObserverDelegate&)>& call) {
    // A snapshot: observers may come and go while they are told.
    auto observers = _observers;
    for (const auto& weak : observers) {
        // The strong references to the observer and, below, to its delegate last through the call,
        // so a callback that lets go of either can't destroy it midway. An observer added during
        // delivery is not in the snapshot.
        auto observer = weak.lock();
        if (!observer || !observer->wantsFeed(feed)) {
            continue;
        }
        if (auto delegate = observer->delegate().lock()) {
            call(*observer, *delegate);
        }
    }
}
