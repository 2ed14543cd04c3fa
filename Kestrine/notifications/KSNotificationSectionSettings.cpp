/*
 * Follows the bulletin server through a TDObserver and fans its reports out to registered
 * observers. An order rule or section order is cached before the fan-out, while a section info
 * change is passed on uncached. When the connection comes up, the rule is fetched and sent down
 * the same path as a pushed update.
 */
#include "notifications/KSNotificationSectionSettings.h"

#include <algorithm>

std::shared_ptr<KSNotificationSectionSettings> KSNotificationSectionSettings::make() {
    auto settings = std::make_shared<KSNotificationSectionSettings>();
    settings->_tdObserver = std::make_shared<TDObserver>();
    // The delegate is a shared pointer to the finished object, so this wiring cannot move into the
    // constructor.
    settings->_tdObserver->setDelegate(settings);
    settings->_tdObserver->setObserverFeed(TDObserverFeedLockScreen | TDObserverFeedSettings);
    return settings;
}

KSNotificationSectionSettings::~KSNotificationSectionSettings() {
    if (_tdObserver) {
        _tdObserver->invalidate();
    }
}

void KSNotificationSectionSettings::registerSettingsObserver(
    const std::shared_ptr<KSNotificationSectionSettingsObserver>& observer) {
    // Null and already registered observers are ignored, so no observer is told twice in one
    // round. Registering replays nothing: a newcomer reads the cached values through the getters.
    if (observer && std::find(_settingsObservers.begin(), _settingsObservers.end(), observer) ==
                        _settingsObservers.end()) {
        _settingsObservers.push_back(observer);
    }
}

void KSNotificationSectionSettings::unregisterSettingsObserver(
    const std::shared_ptr<KSNotificationSectionSettingsObserver>& observer) {
    std::erase(_settingsObservers, observer);
}

void KSNotificationSectionSettings::observerUpdateSectionOrderRule(TDObserver&, std::int64_t rule) {
    // Stored first, so an observer that calls sectionOrderRule() while being told gets the new
    // value. An unchanged rule is announced again.
    _sectionOrderRule = rule;
    _performOnAllObservers([rule](KSNotificationSectionSettingsObserver& o) { o.updateSectionOrderRule(rule); });
}

void KSNotificationSectionSettings::observerUpdateSectionOrder(TDObserver&, const std::vector<std::string>& order) {
    _sectionOrder = order;
    _performOnAllObservers([this](KSNotificationSectionSettingsObserver& o) { o.updateSectionOrder(_sectionOrder); });
}

void KSNotificationSectionSettings::observerUpdateSectionInfo(TDObserver&, const std::string& sectionID) {
    _performOnAllObservers([&sectionID](KSNotificationSectionSettingsObserver& o) { o.updateSectionInfo(sectionID); });
}

void KSNotificationSectionSettings::observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) {
    if (!connected) {
        return;
    }
    observer.getSectionOrderRuleWithCompletion(
        [this, &observer](std::int64_t rule) { observerUpdateSectionOrderRule(observer, rule); });
}

void KSNotificationSectionSettings::_performOnAllObservers(
    const std::function<void(KSNotificationSectionSettingsObserver&)>& block) {
    // A snapshot: an observer may unregister while it is told.
    auto observers = _settingsObservers;
    // The copy also keeps each observer alive through the round; one added meanwhile waits for the
    // next.
    for (const auto& observer : observers) {
        block(*observer);
    }
}
