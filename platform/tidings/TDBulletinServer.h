#pragma once

#include "foundation/Calendar.h"
#include "foundation/Object.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDSectionInfo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TDDataProviderProxy;
class TDObserver;
class TDObserverDelegate;

// The bulletin server of the shell's process: it keeps the settings that
// observers follow and tells every observer on the matching feed when they
// change. A registry singleton; main thread only.
class TDBulletinServer final : public Object {
public:
    static std::shared_ptr<TDBulletinServer> sharedInstance();
    static std::shared_ptr<TDBulletinServer> sharedInstanceIfExists();

    // Alert-behaviour overrides: 1 when quiet mode is enabled.
    std::uint64_t alertBehaviorOverrides() const { return _alertBehaviorOverrides; }
    void setAlertBehaviorOverrides(std::uint64_t overrides);
    // The override state: 2 while quiet mode is in force.
    std::uint64_t alertBehaviorOverrideState() const { return _alertBehaviorOverrideState; }
    void setAlertBehaviorOverrideState(std::uint64_t state);
    std::int64_t sectionOrderRule() const { return _sectionOrderRule; }
    void setSectionOrderRule(std::int64_t rule);
    const std::vector<std::string>& sectionOrder() const { return _sectionOrder; }
    void setSectionOrder(std::vector<std::string> order);
    // A section's settings changed.
    void noteSectionInfoChanged(const std::string& sectionID);
    bool isConnected() const { return _connected; }
    // Observers hear of every change of the connection.
    void setConnected(bool connected);

    // Bulletins, matched by bulletinID. Publishing a known bulletin again
    // modifies it; each goes to the observers of every feed in `feeds`.
    void publishBulletin(const TDBulletinRef& bulletin, std::uint64_t feeds);
    void withdrawBulletinWithID(const std::string& bulletinID);
    TDBulletinRef bulletinWithID(const std::string& bulletinID) const;
    // The published bulletins of `sectionID` whose publisher match identifier
    // is one of `matchIDs`, in the order they were first published.
    std::vector<TDBulletinRef> bulletinsForPublisherMatchIDs(const std::vector<std::string>& matchIDs,
                                                             const std::string& sectionID) const;
    // Takes each bulletin off `feed`: the observers of that feed hear it
    // removed; it stays published for its other feeds.
    void removeBulletinsFromFeed(const std::vector<TDBulletinRef>& bulletins, std::uint64_t feed);

    // What a gateway answered for a bulletin it was offered (whether it
    // presents it); none before it answered or once the bulletin is withdrawn.
    std::optional<bool> gatewayReplyForBulletinID(const std::string& bulletinID,
                                                  const std::string& gatewayName) const;

    void addObserver(const std::shared_ptr<TDObserver>& observer);
    void removeObserver(const TDObserver* observer);

    // Run once in the process (TDServerRun); until then no data provider
    // can register.
    void run() { _running = true; }
    bool isRunning() const { return _running; }
    const DateComponents& defaultExpirationComponents() const { return _defaultExpirationComponents; }
    void setDefaultExpirationComponents(const DateComponents& components) {
        _defaultExpirationComponents = components;
    }
    // Data providers' bulletins wait until publication is allowed, then go
    // out in the order they came.
    bool allowsPublication() const { return _allowsPublication; }
    void setAllowsPublication(bool allows);

    // Data providers, one per section, through a connection named `serviceName`.
    std::shared_ptr<TDDataProviderProxy> registerDataProvider(const std::string& serviceName,
                                                              const std::string& sectionID,
                                                              TDSectionInfo defaultSectionInfo);
    // Every installed application of the application library has a section of
    // its own too, under its bundle identifier: shown on the lock screen and
    // allowed its badge until the user changes it. The observers of the
    // settings feed hear of each section that comes or goes with an application.
    std::optional<TDSectionInfo> sectionInfoForSectionID(const std::string& sectionID) const;
    // The data providers' sections, then the applications' in the order they were installed.
    std::vector<TDSectionInfo> allSectionInfos() const;
    // The user changed a section's settings (a section no one has is refused);
    // the observers of the settings feed hear of it.
    bool setSectionInfo(const TDSectionInfo& sectionInfo);
    // A provider publishes into its own section only.
    void publishBulletinFromProvider(const TDDataProviderProxy& proxy, const TDBulletinRef& bulletin,
                                     std::uint64_t feeds);
    void withdrawBulletinFromProvider(const TDDataProviderProxy& proxy, const std::string& bulletinID);

    // What the shell's system-state provider reported; none before a report.
    std::optional<bool> systemState(std::uint64_t state) const;
    void noteSystemStateChanged(std::uint64_t state, bool value) { _systemStates[state] = value; }
    unsigned systemEventCount(std::uint64_t event) const;
    void noteSystemEventOccurred(std::uint64_t event) { ++_systemEventCounts[event]; }

private:
    class ApplicationSectionWatcher;

    // Starts following the application library's installs, once it exists.
    void _watchApplicationLibrary() const;
    std::optional<TDSectionInfo> _applicationSectionInfo(const std::string& bundleIdentifier) const;
    void _offerBulletinToGateway(TDObserver& gateway, const TDBulletinRef& bulletin, std::uint64_t feed);
    // Calls `call` with the delegate of every observer on `feed`.
    void deliver(std::uint64_t feed, const std::function<void(TDObserver&, TDObserverDelegate&)>& call);

    std::uint64_t _alertBehaviorOverrides = 0;
    std::uint64_t _alertBehaviorOverrideState = 0;
    std::int64_t _sectionOrderRule = 0;
    std::vector<std::string> _sectionOrder;
    bool _connected = true;
    std::vector<std::weak_ptr<TDObserver>> _observers;
    struct Published {
        TDBulletinRef bulletin;
        std::uint64_t feeds = 0;
        // Its place among the publications: a modified bulletin keeps its first.
        std::uint64_t order = 0;
    };
    std::map<std::string, Published> _bulletins;
    std::uint64_t _nextPublication = 0;
    std::map<std::string, std::map<std::string, bool>> _gatewayReplies;
    bool _running = false;
    DateComponents _defaultExpirationComponents;
    bool _allowsPublication = false;
    struct Held {
        TDBulletinRef bulletin;
        std::uint64_t feeds = 0;
    };
    std::vector<Held> _heldBulletins;
    struct Registration {
        std::string serviceName;
        TDSectionInfo sectionInfo;
    };
    std::map<std::string, Registration> _dataProviders;
    // The user's settings of application sections.
    std::map<std::string, TDSectionInfo> _applicationSections;
    mutable std::shared_ptr<ApplicationSectionWatcher> _applicationWatcher;
    std::map<std::uint64_t, bool> _systemStates;
    std::map<std::uint64_t, unsigned> _systemEventCounts;
};
