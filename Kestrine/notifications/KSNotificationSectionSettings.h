/*
 * Declares a relay between the bulletin server and parts of the shell that care about notification
 * sections. Server reports enter through the TDObserverDelegate overrides, update the cached rule
 * or order, and leave through the observer interface. Late joiners can read the cache instead of
 * waiting for the next report.
 */
#pragma once

#include "foundation/Object.h"
#include "tidings/TDObserver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Hears the server's section settings; every call is optional.
class KSNotificationSectionSettingsObserver {
public:
    virtual ~KSNotificationSectionSettingsObserver() = default;
    virtual void updateSectionOrderRule(std::int64_t) {}
    virtual void updateSectionOrder(const std::vector<std::string>&) {}
    // Carries just the section's identifier; the changed settings themselves are not passed or
    // cached here.
    virtual void updateSectionInfo(const std::string&) {}
};

// Caches the bulletin server's section order rule and section order and
// passes section changes on to its observers, which it holds strongly until
// they are unregistered. Made with make(); main thread.
class KSNotificationSectionSettings final : public Object, public TDObserverDelegate {
public:
    static std::shared_ptr<KSNotificationSectionSettings> make();
    ~KSNotificationSectionSettings() override;

    void registerSettingsObserver(const std::shared_ptr<KSNotificationSectionSettingsObserver>& observer);
    // Matches by pointer; an observer that was never registered is ignored.
    void unregisterSettingsObserver(const std::shared_ptr<KSNotificationSectionSettingsObserver>& observer);

    // Zero until a rule has been reported, which cannot be told apart from a reported zero.
    std::int64_t sectionOrderRule() const { return _sectionOrderRule; }
    std::vector<std::string> sectionOrder() const { return _sectionOrder; }
    const std::shared_ptr<TDObserver>& tdObserver() const { return _tdObserver; }
    // Replaces the pointer and nothing more: delegate, feed and invalidating the former observer
    // are left to the caller.
    void setTdObserver(std::shared_ptr<TDObserver> observer) { _tdObserver = std::move(observer); }

    void observerUpdateSectionOrderRule(TDObserver& observer, std::int64_t rule) override;
    void observerUpdateSectionOrder(TDObserver& observer, const std::vector<std::string>& order) override;
    void observerUpdateSectionInfo(TDObserver& observer, const std::string& sectionID) override;
    void observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) override;

    // Public because std::make_shared needs it; an object built this way has no TDObserver until
    // one is set.
    KSNotificationSectionSettings() = default;

private:
    void _performOnAllObservers(const std::function<void(KSNotificationSectionSettingsObserver&)>& block);

    std::int64_t _sectionOrderRule = 0;
    std::vector<std::string> _sectionOrder;
    std::shared_ptr<TDObserver> _tdObserver;
    std::vector<std::shared_ptr<KSNotificationSectionSettingsObserver>> _settingsObservers;
};
