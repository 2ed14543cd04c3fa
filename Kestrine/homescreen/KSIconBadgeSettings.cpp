/*
 * Keeps the set of identifiers whose notification section allows badges and tells the affected
 * icons when membership changes. The set starts from the local defaults, so icons can be judged
 * before the bulletin server has answered, and is then corrected by the sections the server
 * reports, singly or in a batch on connecting. Both ways end in one update that changes the set,
 * notifies the icons and stores the result, in that order.
 */
#include "homescreen/KSIconBadgeSettings.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"

#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "base/KSDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSNotificationDefaults.h"

#include "tidings/TDBulletinServer.h"
#include "tidings/TDSectionInfo.h"

KSIconBadgeSettings::KSIconBadgeSettings(KSIconController& icons) : _icons(icons) {}

KSIconBadgeSettings::~KSIconBadgeSettings() {
    if (_tdObserver) _tdObserver->invalidate();
}

void KSIconBadgeSettings::startObserving() {
    // An empty stored list leaves the set absent rather than empty, the one form used here for
    // "none".
    if (const auto stored = KSShellServices::current()
                                .base().localDefaults()
                                ->notificationDefaults()
                                ->displayIDsWithBadgingEnabled();
        stored && !stored->empty()) {
        _displayIDsWithBadgingEnabled.emplace(stored->begin(), stored->end());
    }
    _tdObserver = std::make_shared<TDObserver>();
    // The controller holds this object by unique_ptr, so shared and weak pointers to it come from
    // the controller. The delegate is set before the feed, so that whatever the feed brings finds
    // a receiver.
    _tdObserver->setDelegate(_icons.sharedPart(*this));
    _tdObserver->setObserverFeed(TDObserverFeedSettings);
    // Connected already: what a connection would bring, now.
    if (TDBulletinServer::sharedInstance()->isConnected()) {
        observerNoteServerConnectionStateChanged(*_tdObserver, true);
    }
}

bool KSIconBadgeSettings::iconAllowsBadging(const KSIcon& icon) const {
    const std::optional<std::string> identifier = icon.leafIdentifier();
    return !identifier || (_displayIDsWithBadgingEnabled && _displayIDsWithBadgingEnabled->contains(*identifier));
}

void KSIconBadgeSettings::observerUpdateSectionInfo(TDObserver&, const std::string& sectionID) {
    if (const auto info = TDBulletinServer::sharedInstance()->sectionInfoForSectionID(sectionID)) {
        _updateEnabledBadgesSetWithSections({*info});
    }
}

void KSIconBadgeSettings::observerNoteServerConnectionStateChanged(TDObserver& observer, bool connected) {
    // A lost connection changes nothing: the last known set stays in use.
    if (!connected) return;
    const std::weak_ptr<KSIconBadgeSettings> weakSelf = _icons.sharedPart(*this);
    observer.getSectionInfoWithCompletion([weakSelf](const std::vector<TDSectionInfo>& sections) {
        if (const auto self = weakSelf.lock()) self->_updateEnabledBadgesSetWithSections(sections);
    });
}

bool KSIconBadgeSettings::_badgesAreEnabledForSectionInfo(const TDSectionInfo& sectionInfo) {
    return (sectionInfo.pushSettings & TDSectionPushSettingsBadges) != 0;
}

// With {a} kept, a report of a disabled and b enabled erases a, inserts b and notifies both icons.
// A section listed twice with the same setting counts once, since the second time its membership
// already fits.
void KSIconBadgeSettings::_updateEnabledBadgesSetWithSections(const std::vector<TDSectionInfo>& sections) {
    std::vector<std::string> changed;
    for (const auto& section : sections) {
        const std::string& identifier = section.sectionID;
        const bool enabled = _badgesAreEnabledForSectionInfo(section);
        const bool present = _displayIDsWithBadgingEnabled && _displayIDsWithBadgingEnabled->contains(identifier);
        if (enabled && !identifier.empty() && !present) {
            if (!_displayIDsWithBadgingEnabled) _displayIDsWithBadgingEnabled.emplace();
            _displayIDsWithBadgingEnabled->insert(identifier);
            changed.push_back(identifier);
        } else if (!enabled && present) {
            _displayIDsWithBadgingEnabled->erase(identifier);
            changed.push_back(identifier);
        }
    }
    if (_displayIDsWithBadgingEnabled && _displayIDsWithBadgingEnabled->empty()) _displayIDsWithBadgingEnabled.reset();
    // Runs after the whole set is up to date, so an icon that asks iconAllowsBadging() in response
    // gets the final answer.
    for (const auto& identifier : changed) {
        const auto& model = _icons.modelInUse();
        if (const auto icon = model ? model->leafIconForIdentifier(identifier) : nullptr) {
            icon->noteBadgeDidChange();
        }
    }
    // A report that changed nothing is not written to the defaults.
    if (changed.empty()) return;
    std::optional<std::vector<std::string>> stored;
    if (_displayIDsWithBadgingEnabled) {
        stored.emplace(_displayIDsWithBadgingEnabled->begin(), _displayIDsWithBadgingEnabled->end());
    }
    KSShellServices::current().base().localDefaults()->notificationDefaults()->setDisplayIDsWithBadgingEnabled(
        stored);
}
