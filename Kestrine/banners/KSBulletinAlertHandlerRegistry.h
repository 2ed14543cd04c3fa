#pragma once

#include "tidings/TDBulletin.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include "foundation/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KSAlertItemsSettings;
class KSBulletinAlertHandlerRegistryProtocol;

// What a handler hears of a bound bulletin.
enum class KSBulletinAlertHandlerEvent : std::int64_t { Added = 0, Modified = 1, Removed = 2 };

// A plug-in's claim on the modal alerts of a bulletin section.
class KSBulletinAlertHandler {
public:
    virtual ~KSBulletinAlertHandler() = default;

    // Whether the handler takes over this bulletin's modal alert.
    virtual bool bindBulletinForRegistry(const TDBulletinRef& bulletin,
                                         KSBulletinAlertHandlerRegistryProtocol& registry) = 0;
    virtual void handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent event, const TDBulletinRef& bulletin,
                                                    KSBulletinAlertHandlerRegistryProtocol& registry) = 0;
};

// Where plug-ins register their handlers.
class KSBulletinAlertHandlerRegistryProtocol {
public:
    virtual ~KSBulletinAlertHandlerRegistryProtocol() = default;

    virtual void addAlertHandlerForSection(const std::shared_ptr<KSBulletinAlertHandler>& handler,
                                           const std::string& sectionIdentifier) = 0;
};

// The shell's one registry of alert handlers by section, made by the user
// agent. Handlers are held strongly, in registration order, and never
// removed. While the alert-item tunable "disableTDHandlers" is on the
// registry answers as if empty; switched off again, the handlers come back.
// Main thread.
class KSBulletinAlertHandlerRegistry final : public Object,
                                             public KSBulletinAlertHandlerRegistryProtocol,
                                             public TKSettingsKeyObserver {
public:
    // Reads the alert-item tunables and follows their changes.
    static std::shared_ptr<KSBulletinAlertHandlerRegistry> newRegistry();
    ~KSBulletinAlertHandlerRegistry() override;

    // No duplicate check: a handler added twice is asked twice.
    void addAlertHandlerForSection(const std::shared_ptr<KSBulletinAlertHandler>& handler,
                                   const std::string& sectionIdentifier) override;
    // None when no handler was added for the section, or while switched off.
    std::optional<std::vector<std::shared_ptr<KSBulletinAlertHandler>>>
    alertHandlersForSection(const std::string& sectionIdentifier) const;

    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    // Use newRegistry.
    KSBulletinAlertHandlerRegistry() = default;

private:
    std::map<std::string, std::vector<std::shared_ptr<KSBulletinAlertHandler>>> _handlersBySectionID;
    std::shared_ptr<KSAlertItemsSettings> _settings;
    bool _disabled = false;
};
