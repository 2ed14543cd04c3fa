/*
 * Keeps handlers in vectors keyed by section. A cached flag, read at creation and refreshed on
 * settings changes, hides the entries without erasing them.
 */
#include "banners/KSBulletinAlertHandlerRegistry.h"

#include "base/KSShellServices.h"
#include "settings/KSAlertItemsSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

std::shared_ptr<KSBulletinAlertHandlerRegistry> KSBulletinAlertHandlerRegistry::newRegistry() {
    auto registry = std::make_shared<KSBulletinAlertHandlerRegistry>();
    registry->_settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->alertItemsSettings();
    // Observing needs the shared pointer, which does not exist while the constructor runs, so it
    // is done here.
    registry->_settings->addKeyObserverIfPrototyping(registry);
    registry->_disabled = registry->_settings->disableTDHandlers();
    return registry;
}

KSBulletinAlertHandlerRegistry::~KSBulletinAlertHandlerRegistry() {
    // A registry built with the plain constructor has no settings and nothing to unregister.
    if (_settings) {
        _settings->removeKeyObserver(this);
    }
}

void KSBulletinAlertHandlerRegistry::addAlertHandlerForSection(const std::shared_ptr<KSBulletinAlertHandler>& handler,
                                                               const std::string& sectionIdentifier) {
    if (!handler) {
        return;
    }
    _handlersBySectionID[sectionIdentifier].push_back(handler);
}

std::optional<std::vector<std::shared_ptr<KSBulletinAlertHandler>>>
KSBulletinAlertHandlerRegistry::alertHandlersForSection(const std::string& sectionIdentifier) const {
    if (_disabled) {
        return std::nullopt;
    }
    const auto found = _handlersBySectionID.find(sectionIdentifier);
    if (found == _handlersBySectionID.end()) {
        return std::nullopt;
    }
    // The vector is returned by value, so a caller can go through it while a handler registers
    // another; the addition shows in the next lookup.
    return found->second;
}

void KSBulletinAlertHandlerRegistry::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                const std::string&) {
    // The key is ignored: whichever setting changed, the one flag is read again.
    _disabled = _settings->disableTDHandlers();
}
