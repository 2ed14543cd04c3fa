#include "usernotifications/NCBulletinNotificationSource.h"

#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <string>
#include <vector>

std::shared_ptr<NCBulletinNotificationSource>
NCBulletinNotificationSource::withDispatcher(std::shared_ptr<NCNotificationDispatcher> dispatcher) {
    auto source = std::make_shared<NCBulletinNotificationSource>();
    source->_dispatcher = std::move(dispatcher);
    source->_observer = std::make_shared<TDObserver>();
    source->_observer->setDelegate(source);
    source->_observer->setObserverFeed(TDObserverFeedNotifications);
    return source;
}

NCBulletinNotificationSource::~NCBulletinNotificationSource() {
    if (_observer) {
        _observer->invalidate();
    }
}

NCNotificationRequestRef
NCBulletinNotificationSource::notificationRequestForBulletin(const TDBulletinRef& bulletinRef) {
    const TDBulletin& bulletin = *bulletinRef;
    NCMutableNotificationRequest request;
    request.bulletin = bulletinRef;
    request.notificationIdentifier = bulletin.bulletinID;
    request.sectionIdentifier = bulletin.sectionID;
    request.content = {bulletin.title, bulletin.subtitle, bulletin.message};
    request.content.header = bulletin.sectionDisplayName;
    request.content.date = bulletin.date.value_or(Date::now());
    if (bulletin.sound) {
        NCNotificationSound sound;
        sound.soundType = NCNotificationSound::Type::SystemSound;
        sound.systemSoundID = bulletin.sound->systemSoundID;
        request.sound = sound;
    }
    request.parentSectionIdentifier = bulletin.parentSectionID;
    request.context = bulletin.context;
    request.categoryIdentifier = bulletin.categoryID;
    request.options.requestsFullScreenPresentation = bulletin.wantsFullscreenPresentation;
    request.options.overridesQuietMode = bulletin.bulletinAlertShouldOverrideQuietMode;
    request.options.canTurnOnDisplay = bulletin.turnsOnDisplay;
    request.options.realertCount = bulletin.realertCount;
    request.options.suppressesAlertsWhenAppIsActive = bulletin.suppressesAlertsWhenAppIsActive;
    request.options.alertSuppressionContexts = bulletin.alertSuppressionContexts;
    request.requestDestinations = {NCNotificationDestinationBanner, NCNotificationDestinationLockScreen,
                                   NCNotificationDestinationNotificationCenter,
                                   NCNotificationDestinationCorvid};
    return NCNotificationRequest::withMutableRequest(std::move(request));
}

NCNotificationActionRef NCBulletinNotificationSource::_notificationActionForBulletinAction(
    const TDBulletinRef& bulletin, const TDBulletinAction& action, const std::string& fallbackIdentifier,
    bool dismissesNotification) const {
    NCMutableNotificationAction fields;
    fields.identifier = action.identifier.empty() ? fallbackIdentifier : action.identifier;
    fields.shouldDismissNotification = dismissesNotification;
    if (action.appearance) {
        fields.title = action.appearance->title;
    }
    fields.activationMode = action.activationMode == TDBulletinAction::ActivationModeBackground
                                ? NCMutableNotificationAction::Background
                                : NCMutableNotificationAction::Foreground;
    fields.behavior = action.behavior == 1 ? NCMutableNotificationAction::TextInput : NCMutableNotificationAction::Default;
    // What opens an application in front, or asks for it, waits for the user's passcode.
    fields.requiresAuthentication =
        action.authenticationRequired ||
        (fields.activationMode == NCMutableNotificationAction::Foreground && !action.canBypassPinLock);
    fields.actionRunner = _actionRunnerProvider(bulletin, action);
    return NCNotificationAction::withMutableAction(std::move(fields));
}

NCNotificationRequestRef NCBulletinNotificationSource::_requestForBulletin(const TDBulletinRef& bulletin) const {
    const auto request = notificationRequestForBulletin(bulletin);
    if (!_sectionPresentationProvider && !_actionRunnerProvider) {
        return request;
    }
    NCMutableNotificationRequest presented = request->mutableCopy();
    if (_sectionPresentationProvider) {
        NCSectionPresentation section = _sectionPresentationProvider(*bulletin);
        presented.content.header = std::move(section.header);
        presented.content.icon = std::move(section.icon);
    }
    if (_actionRunnerProvider) {
        if (bulletin->defaultAction) {
            // A tap on the notification takes it away.
            presented.defaultAction = _notificationActionForBulletinAction(bulletin, *bulletin->defaultAction,
                                                                           bulletin->bulletinID + "-default", true);
        }
        // The buttons of the long look and the full-screen card: only an
        // action with an appearance shows one.
        std::vector<NCNotificationActionRef> supplementary;
        for (std::size_t index = 0; index < bulletin->supplementaryActions.size(); ++index) {
            const TDBulletinAction& action = bulletin->supplementaryActions[index];
            if (!action.appearance || action.appearance->title.empty()) {
                continue;
            }
            supplementary.push_back(_notificationActionForBulletinAction(
                bulletin, action, bulletin->bulletinID + "-" + std::to_string(index + 1), action.shouldDismissBulletin));
        }
        if (!supplementary.empty()) {
            presented.supplementaryActions[NCNotificationActionEnvironmentDefault] = std::move(supplementary);
        }
    }
    return NCNotificationRequest::withMutableRequest(std::move(presented));
}

void NCBulletinNotificationSource::observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin,
                                                              std::uint64_t) {
    if (bulletin && _dispatcher) {
        _dispatcher->postNotificationWithRequest(_requestForBulletin(bulletin));
    }
}

void NCBulletinNotificationSource::observerModifyBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    if (bulletin && _dispatcher) {
        _dispatcher->modifyNotificationWithRequest(_requestForBulletin(bulletin));
    }
}

void NCBulletinNotificationSource::observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    if (bulletin && _dispatcher) {
        _dispatcher->withdrawNotificationWithRequest(notificationRequestForBulletin(bulletin));
    }
}
