/*
 * Turns fired alarms, timers and bedtime reminders into bulletins, shows countdowns for snoozed
 * alarms, and carries out the buttons pressed on either. Delivered notifications arrive through an
 * in-process observer, become bulletins and go out through _publish. Each bulletin's context holds
 * the archived request, so handleBulletinActionResponse can rebuild the request from the bulletin
 * alone. Snoozing schedules a new request; when the pending list is next reported, the countdowns
 * in _snoozedAlarmRequests are matched against it. Work on this state runs on the main queue, and
 * create() must finish before any of it starts.
 */
#include "statusbar/KSClockDataProvider.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSIconStrings.h"
#include "notifications/KSClockNotificationManager.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarHost.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSUILockOptions.h"

#include "audio/TonesAndVibrationsService.h"
#include "clockservices/ClockSleepStore.h"
#include "clockservices/ClockTimerManager.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "usernotifications/UserNotificationRequestArchive.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kTracePointProviderCreationBegin = 730083200;
constexpr std::uint32_t kTracePointProviderCreationEnd = 730083204;
// Sounds and alerts on the lock screen.
constexpr std::uint64_t kClockPushSettings = 18;
// Full-screen alerts.
constexpr std::int64_t kClockAlertType = 2;
constexpr std::int64_t kClockRoadlinkSetting = 2;
// The tone alert types of an alarm and of a timer.
constexpr std::int64_t kAlarmToneAlertType = 13;
constexpr std::int64_t kTimerToneAlertType = 14;
constexpr double kToneMaximumDuration = 900;

bool flag(const UserNotificationRequest& request, std::string_view key) {
    return request.userInfo()[std::string(key)].boolValue(false);
}

std::string text(const UserNotificationRequest& request, std::string_view key) {
    // A value that is not a string reads as empty, so the callers below treat a malformed
    // identifier like a missing one.
    const Value& value = request.userInfo()[std::string(key)];
    return value.isString() ? value.stringValue() : std::string();
}

bool isAlarm(const UserNotificationRequest& request) { return !text(request, kClockAlarmIdentifierKey).empty(); }
bool isTimer(const UserNotificationRequest& request) { return !text(request, kClockTimerIdentifierKey).empty(); }
bool isBedtime(const UserNotificationRequest& request) { return flag(request, kClockSleepAlarmIsBedtimeKey); }
bool isWake(const UserNotificationRequest& request) {
    // The sleep-alarm flag alone is not enough: without an alarm identifier the request is not a
    // wake alarm.
    return isAlarm(request) && flag(request, kClockAlarmIsSleepAlarmKey);
}

// The alarm's identifier, else the timer's; empty for neither.
std::string recordIDOfRequest(const UserNotificationRequest& request) {
    const std::string alarm = text(request, kClockAlarmIdentifierKey);
    return alarm.empty() ? text(request, kClockTimerIdentifierKey) : alarm;
}

std::string localized(std::string_view key) { return KSIconLocalizedString(key); }

// An alarm's or a timer's labels: they keep their case, they keep the device
// from locking and they take the place of an alert already up.
TDSectionSubtypeParameters firedParameters(std::string_view unlockKey, std::string_view alternateKey) {
    TDSectionSubtypeParameters parameters;
    // Each label is looked up twice, under the key itself and under the key with a suffix:
    // ALARM_LOCK_LABEL gives the full label and ALARM_LOCK_LABEL_SHORT the short one. A new key
    // needs both strings.
    parameters.unlockActionLabel = localized(std::string(unlockKey) + "_SHORT");
    parameters.fullUnlockActionLabel = localized(unlockKey);
    parameters.alternateActionLabel = localized(std::string(alternateKey) + "_SHORT");
    parameters.fullAlternateActionLabel = localized(alternateKey);
    parameters.canBeSilencedByMenuButtonPress = false;
    parameters.preservesUnlockActionCase = true;
    parameters.preventLock = true;
    parameters.preemptsPresentedAlert = true;
    return parameters;
}

std::string newIdentifier() { return UUID().UUIDString(); }

TDBulletinAction launchAction(std::string_view url) {
    TDBulletinAction action;
    action.launchURL = std::string(url);
    return action;
}

// The request's tone or media-library song at its volume, repeating for at most a
// quarter of an hour; none without either.
std::optional<TDSound> soundOfRequest(const UserNotificationRequest& request, std::int64_t alertType) {
    const std::string tone = text(request, kClockToneIdentifierKey);
    const Value& mediaItem = request.userInfo()[std::string(kClockToneMediaLibraryItemIdentifierKey)];
    // A signed identifier must be above zero to count. The unsigned case is tested first, so such
    // a value is accepted without being read as a signed one.
    const bool hasMediaItem = mediaItem.isInteger() && (mediaItem.isUnsignedInteger() || mediaItem.integerValue() > 0);
    if (tone.empty() && !hasMediaItem) {
        return std::nullopt;
    }
    const std::string vibration = text(request, kClockVibrationIdentifierKey);
    TDSound sound = TDSound::withToneAlert(alertType);
    // With just a media item the tone is set as an empty string, and the song's identifier is
    // added beside it below.
    sound.alertConfiguration.set("toneIdentifier", Value(tone));
    sound.alertConfiguration.set("vibrationIdentifier", Value(vibration));
    if (hasMediaItem) {
        sound.alertConfiguration.set(ToneAlert::kExternalMediaLibraryItemIdentifierKey, mediaItem);
    }
    const Value& volume = request.userInfo()[std::string(kClockToneAudioVolumeKey)];
    // A volume of 1.4 becomes 1.0 and -0.2 becomes 0.0. The finiteness test comes first because
    // clamp would let a NaN through. Without a usable volume the key is left out.
    if (volume.isNumber() && std::isfinite(volume.doubleValue())) {
        sound.alertConfiguration.set(ToneAlert::kAudioVolumeKey, Value(std::clamp(volume.doubleValue(), 0.0, 1.0)));
    }
    sound.vibrationPattern = KSClockDataProvider::_vibrationPatternForVibrationName(vibration);
    sound.isRepeating = true;
    sound.maxDuration = kToneMaximumDuration;
    return sound;
}

// The go-to-sleep tone of the bedtime reminder, played once.
TDSound bedtimeSound() {
    TDSound sound = TDSound::withToneAlert(kAlarmToneAlertType);
    sound.alertConfiguration.set("topic", Value(TonesAndVibrationsService::kAlertTopicGoToSleepAlarm));
    return sound;
}

// A bulletin's context that keeps the request it was made for.
Value contextWithRequest(const UserNotificationRequest& request) {
    Value context(Value::Dictionary{});
    Value::Bytes archive = UserNotificationRequestArchive::archivedDataWithRequest(request);
    // Without an archive the key is left out. The bulletin still appears, but its snooze buttons
    // then find no request and schedule nothing.
    if (!archive.empty()) {
        context.set(KSClockDataProvider::kNotificationRequestDataContextKey, Value(std::move(archive)));
    }
    return context;
}

std::shared_ptr<KSClockNotificationManager> clockNotifications() {
    return KSShellServices::current().notifications().clockNotificationManager();
}

// A copy of `request` under `identifier`, firing at `fireDate`, marked as made by a snooze when asked.
UserNotificationRequestRef rescheduled(const UserNotificationRequest& request, std::string identifier, Date fireDate,
                                       bool fromSnooze) {
    // The request itself is const and shared, so the marker is set on a copy of its user info.
    // Without a snooze the copy goes through unchanged.
    Value userInfo = request.userInfo();
    if (fromSnooze) {
        // User info that is not a dictionary is replaced by an empty one, so that the marker has
        // somewhere to go.
        if (!userInfo.isDictionary()) {
            userInfo = Value(Value::Dictionary{});
        }
        userInfo.set(std::string(kClockAlarmIsFromSnoozeKey), Value(true));
    }
    return std::make_shared<const UserNotificationRequest>(std::move(identifier), request.title(), request.body(),
                                                           std::move(userInfo), fireDate);
}

} // namespace

std::shared_ptr<KSClockDataProvider> KSClockDataProvider::create() {
    KSTracePoint(kTracePointProviderCreationBegin);
    const auto applicationController = KSShellServices::current().applications().applicationControllerIfExists();
    const auto clock = applicationController ? applicationController->clockApplication() : nullptr;
    std::shared_ptr<KSClockDataProvider> provider;
    // Without the clock application no provider is made and the result is null; the closing trace
    // point is still reached.
    if (clock) {
        provider = std::make_shared<KSClockDataProvider>(clock->bundleIdentifier(),
                                                         ClockSleepStore::sharedInstance());
        const auto& presentation = KSShellServices::current().workspace().presentationHost();
        // Without a presentation host the proxy is null. The provider still observes and carries
        // out its other work, but _publish drops the bulletins.
        provider->_dataProviderProxy = presentation ? presentation->addTidingsDataProvider(provider) : nullptr;
        // Observing starts only now, because sharedFromThis needs the shared_ptr made above and
        // because the proxy should be in place before a bulletin is published.
        provider->_startObserving();
    } else {
        KSLogAlarm().info("[KSClockDataProvider] init failed: no clock app");
    }
    KSTracePoint(kTracePointProviderCreationEnd);
    return provider;
}

std::shared_ptr<KSClockDataProvider> KSStatusBarServices::clockDataProvider() {
    return _made(_clockDataProvider, &KSClockDataProvider::create);
}

KSClockDataProvider::KSClockDataProvider(std::string clockBundleIdentifier,
                                         std::weak_ptr<ClockSleepStore> sleepStore)
    : _clockBundleIdentifier(std::move(clockBundleIdentifier)), _sleepStore(std::move(sleepStore)) {}

KSClockDataProvider::~KSClockDataProvider() { NotificationCenter::defaultCenter()->removeObserver(this); }

void KSClockDataProvider::_startObserving() {
    const std::weak_ptr<KSClockDataProvider> weakSelf = sharedFromThis<KSClockDataProvider>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSClockAlarmsDidFireNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            KSLogAlarm().info("Clock data provider received local notification: notification=%@",
                                              notification.name());
                            const Value delivered = notification.userInfo()[std::string(KSClockNotificationKey)];
                            // _handleDeliveredNotification asserts the main thread, so the work
                            // moves there. The block keeps its own Value and a weak reference, and
                            // does nothing if the provider has gone by then.
                            DispatchQueue::main()->async([weakSelf, delivered] {
                                const auto self = weakSelf.lock();
                                if (!self || !delivered.isArray()) {
                                    return;
                                }
                                for (const Value& each : delivered.arrayValue()) {
                                    // Elements that don't hold a UserNotification are passed over,
                                    // and the rest of the array is still handled.
                                    if (const auto fired = each.objectValueAs<UserNotification>()) {
                                        self->_handleDeliveredNotification(*fired);
                                    }
                                }
                            });
                        });
    // Countdowns show on the cover pages only.
    if (!KSLockScreenDefaults().useFoyer()) {
        // The preference is read once, so a later change doesn't add the second observer. Fired
        // alarms and timers are published either way, as their observer is already in place.
        return;
    }
    center->addObserver(weakSelf, std::string(KSClockScheduledNotificationsDidChangeNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            const Value pending =
                                notification.userInfo()[std::string(KSClockNotificationRequestssKey)];
                            DispatchQueue::main()->async([weakSelf, pending] {
                                const auto self = weakSelf.lock();
                                if (!self || !pending.isArray()) {
                                    return;
                                }
                                std::vector<UserNotificationRequestRef> requests;
                                for (const Value& each : pending.arrayValue()) {
                                    if (auto request = each.objectValueAs<UserNotificationRequest>()) {
                                        requests.push_back(std::move(request));
                                    }
                                }
                                // The whole list is passed on, not just the snoozes, and an empty
                                // one too, because a request's absence is what takes its countdown
                                // away.
                                self->scheduledClockPendingNotificationRequestsDidChange(requests);
                            });
                        });
}

TDSectionInfo KSClockDataProvider::defaultSectionInfo() const {
    auto info = TDSectionInfo::defaultSectionInfoForType(0);
    info.sectionID = sectionIdentifier();
    info.suppressFromSettings = true;
    info.showsInLockScreen = true;
    info.pushSettings = kClockPushSettings;
    info.alertType = kClockAlertType;
    info.roadlinkSetting = kClockRoadlinkSetting;
    return info;
}

TDSectionParameters KSClockDataProvider::sectionParameters() const {
    // The parameters are built anew at each call, labels included. The bulletin builders call this
    // as well, so what the section declares and what is applied to a single bulletin come from the
    // same place. There is no entry for kSubtypeBedtime.
    TDSectionParameters parameters;
    parameters.subtypeParameters[kSubtypeAlarm] = firedParameters("ALARM_LOCK_LABEL", "ALARM_ALTERNATE_LABEL");
    parameters.subtypeParameters[kSubtypeTimer] = firedParameters("AWAY_LOCK_LABEL", "TIMER_ALTERNATE_LABEL");
    TDSectionSubtypeParameters countdown;
    countdown.allowsAddingToLockScreenWhenUnlocked = true;
    countdown.allowsAutomaticRemovalFromLockScreen = false;
    countdown.prioritizedAtTopOfLockScreen = true;
    parameters.subtypeParameters[kSubtypeSnoozeCountdown] = countdown;
    return parameters;
}

void KSClockDataProvider::_handleDeliveredNotification(const UserNotification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const auto& request = notification.request();
    if (!request) {
        return;
    }
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    // During a call neither the audio is paused nor the device locked, but the bulletin below is
    // still published. A missing telephony manager counts as no call.
    if (!(telephony && telephony->inCall())) {
        if (flag(*request, kClockShouldPauseMediaKey)) {
            KSLogAlarm().info("Clock data provider pausing all audio: notification=%@", request->description());
            KSShellServices::current().statusBar().mediaController()->pause();
        }
        if (flag(*request, kClockShouldLockDeviceKey)) {
            KSLogAlarm().info("Clock data provider locking device: notification=%@", request->description());
            if (const auto& host = KSShellServices::current().statusBar().statusBarHost()) {
                host->lockUIForClockWithOptions(
                    {.lockAutomatically = true, .useScreenOffMode = false, .forceLock = true});
            }
        }
    }
    // A null bulletin means the request was passed over, and the reason is already logged. The
    // pause and the lock above don't depend on it.
    if (const TDBulletinRef bulletin = _bulletinForNotificationRequest(request)) {
        KSLogAlarm().info("Clock data provider publishing bulletin: notification=%@", request->description());
        _publish(bulletin, kFiredBulletinFeeds);
    }
}

TDBulletinAction KSClockDataProvider::_actionWithIdentifierTitle(const std::string& identifier,
                                                                 const std::string& titleKey) {
    TDBulletinAction action;
    action.identifier = identifier;
    action.activationMode = TDBulletinAction::ActivationModeBackground;
    // An empty title key leaves the appearance unset, for an action that needs an identifier but
    // no label.
    if (!titleKey.empty()) {
        TDBulletinAction::Appearance appearance;
        appearance.title = localized(titleKey);
        action.appearance = std::move(appearance);
    }
    return action;
}

TDBulletinRef KSClockDataProvider::_bulletinForNotificationRequest(const UserNotificationRequestRef& request) {
    // Both must be empty for the request to be passed over; a title without a body is enough for a
    // bulletin.
    if (request->title().empty() && request->body().empty()) {
        KSLogAlarm().info("Clock data provider ignoring notification with no title or body: notification=%@",
                          request->description());
        return nullptr;
    }
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->sectionID = _clockBundleIdentifier;
    bulletin->title = request->title();
    bulletin->message = request->body();
    // The context and the bulletinID must be set before the actions are routed further down,
    // because _routedAction copies both into each handler.
    bulletin->context = contextWithRequest(*request);
    bulletin->bulletinAlertShouldOverrideQuietMode = true;
    const auto action = [this](const std::string& identifier, const std::string& titleKey) {
        return _actionWithIdentifierTitle(identifier, titleKey);
    };
    std::string dismiss;
    // The order of these tests decides the kind: a request with both an alarm and a timer
    // identifier is an alarm, which agrees with recordIDOfRequest. The bedtime flag counts only
    // when neither identifier is present.
    if (isAlarm(*request)) {
        bulletin->sectionSubtype = kSubtypeAlarm;
        // An alarm keeps its request's identifier, so the same request fired twice gives the same
        // bulletinID. Timers and bedtime reminders get a fresh UUID each time, so two of them stay
        // apart.
        bulletin->bulletinID = request->identifier();
        bulletin->wantsFullscreenPresentation = true;
        bulletin->defaultAction = launchAction(kClockAlarmsURL);
        bulletin->sound = soundOfRequest(*request, kAlarmToneAlertType);
        if (flag(*request, kClockAlarmIsSnoozeableKey)) {
            bulletin->alternateAction = action("alarm.snooze", "ALARM_SNOOZE");
            // This stores a copy, so the alternate action and the button are two separate actions,
            // and each has to be routed below.
            bulletin->supplementaryActions.push_back(*bulletin->alternateAction);
        }
        bulletin->supplementaryActions.push_back(action("alarm.stop", "ALARM_STOP"));
        dismiss = "alarm.dismiss";
    } else if (isTimer(*request)) {
        bulletin->sectionSubtype = kSubtypeTimer;
        bulletin->bulletinID = newIdentifier();
        bulletin->wantsFullscreenPresentation = true;
        bulletin->defaultAction = launchAction(kClockTimersURL);
        bulletin->sound = soundOfRequest(*request, kTimerToneAlertType);
        bulletin->alternateAction = action("timer.dismiss", "");
        bulletin->supplementaryActions.push_back(action("timer.stop", "TIMER_STOP"));
        dismiss = "timer.dismiss";
    } else if (isBedtime(*request)) {
        bulletin->sectionSubtype = kSubtypeBedtime;
        bulletin->bulletinID = newIdentifier();
        bulletin->defaultAction = launchAction(kClockBedtimeURL);
        bulletin->sound = bedtimeSound();
        // Unlike an alarm or a timer, the bedtime reminder gives up the override set above for all
        // kinds.
        bulletin->bulletinAlertShouldOverrideQuietMode = false;
        bulletin->supplementaryActions.push_back(action("bedtime.snooze", "SLEEP_ALARM_BEDTIME_SNOOZE"));
        bulletin->supplementaryActions.push_back(action("bedtime.stop", "SLEEP_ALARM_BEDTIME_STOP"));
        dismiss = "bedtime.dismiss";
    } else {
        KSLogAlarm().info("Clock data provider ignoring notification that is not an alarm or timer or sleep: "
                          "notification=%@",
                          request->description());
        return nullptr;
    }
    bulletin->recordID = recordIDOfRequest(*request);
    sectionParameters().parametersForSubtype(bulletin->sectionSubtype).applyToBulletin(*bulletin);
    // Routing replaces each action with one that carries a handler. The default actions are left
    // out: they open a URL and don't pass through handleBulletinActionResponse.
    const auto route = [&](TDBulletinAction& each) { each = _routedAction(std::move(each), *bulletin); };
    for (TDBulletinAction& each : bulletin->supplementaryActions) {
        route(each);
    }
    if (bulletin->alternateAction) {
        route(*bulletin->alternateAction);
        // A snoozeable alarm's snooze is also what silencing it does.
        if (bulletin->sectionSubtype == kSubtypeAlarm) {
            // The copy is taken after routing, so it carries the handler too. An alarm that can't
            // be snoozed has no alternate action and so gets no snooze action.
            bulletin->snoozeAction = bulletin->alternateAction;
        }
    }
    TDBulletinAction dismissAction;
    dismissAction.identifier = dismiss;
    route(dismissAction);
    bulletin->dismissAction = dismissAction;
    bulletin->buttons.push_back({std::string(), dismissAction});
    return bulletin;
}

TDBulletinAction KSClockDataProvider::_routedAction(TDBulletinAction action, const TDBulletin& bulletin) {
    const std::weak_ptr<KSClockDataProvider> weakSelf = sharedFromThis<KSClockDataProvider>();
    // The response is captured by value, as the bulletin stood at this moment; later changes to
    // its identifier or context don't reach the handler. The provider is held weakly, so an action
    // pressed after it is gone does nothing and still returns true.
    action.handler = [weakSelf, response = ActionResponse{action.identifier, bulletin.bulletinID, bulletin.context}](
                         std::int64_t) {
        if (const auto self = weakSelf.lock()) {
            self->handleBulletinActionResponse(response);
        }
        return true;
    };
    return action;
}

UserNotificationRequestRef KSClockDataProvider::_notificationRequestFromActionResponse(const ActionResponse& response) {
    // The counterpart of contextWithRequest. The result is null when the context has no archive
    // and when the archive can't be read, so callers must test it; only the second case is logged.
    const Value& data = response.context[kNotificationRequestDataContextKey];
    if (!data.isData()) {
        return nullptr;
    }
    std::string error;
    UserNotificationRequestRef request = UserNotificationRequestArchive::requestWithArchivedData(data.dataValue(), error);
    if (!request) {
        KSLogCommon().error("Ignoring keyed archive data contains that invalid classes: %@", error);
    }
    return request;
}

Value KSClockDataProvider::_vibrationPatternForVibrationName(const std::string& vibrationIdentifier) {
    if (vibrationIdentifier.empty()) {
        return Value();
    }
    const auto tones = TonesAndVibrationsService::sharedInstance();
    // An unknown identifier gives an empty Value, the same as no identifier, so the sound is still
    // made without a pattern.
    if (!tones->isValidVibrationIdentifier(vibrationIdentifier)) {
        KSLogAlarm().info("vibration is not valid '%{public}@'", vibrationIdentifier);
        return Value();
    }
    return tones->repeatingPatternForVibrationIdentifier(vibrationIdentifier);
}

void KSClockDataProvider::_publish(const TDBulletinRef& bulletin, std::uint64_t feeds) {
    if (_dataProviderProxy) {
        _dataProviderProxy->addBulletin(bulletin, feeds);
    }
}

void KSClockDataProvider::handleBulletinActionResponse(const ActionResponse& response) {
    // The handlers made by _routedAction call this directly, without moving to the main queue, so
    // the actions must be run on the main thread.
    KS_ASSERT_MAIN_THREAD();
    const std::string& identifier = response.actionIdentifier;
    if (identifier == "alarm.snooze") {
        _removeSnoozeBulletinForBulletinID(response.bulletinID);
        const UserNotificationRequestRef request = _notificationRequestFromActionResponse(response);
        if (!request) {
            return;
        }
        std::string snoozed = request->identifier();
        // The suffix is added once. With a suffix S, alarm A becomes AS at the first snooze and
        // stays AS at the next, so a chain of snoozes keeps one identifier and doesn't grow it.
        if (!snoozed.ends_with(kSnoozeSuffix)) {
            snoozed += kSnoozeSuffix;
        }
        clockNotifications()->addNotificationRequestWithCompletionHandler(
            rescheduled(*request, std::move(snoozed), Date::now().dateByAddingTimeInterval(kAlarmSnoozeInterval), true),
            nullptr);
    } else if (identifier == "bedtime.snooze") {
        if (const UserNotificationRequestRef request = _notificationRequestFromActionResponse(response)) {
            // The reminder gets a new identifier and no snooze marker, so it is not picked up as a
            // countdown by scheduledClockPendingNotificationRequestsDidChange.
            clockNotifications()->addNotificationRequestWithCompletionHandler(
                rescheduled(*request, newIdentifier(), Date::now().dateByAddingTimeInterval(kBedtimeSnoozeInterval),
                            false),
                nullptr);
        }
    } else if (identifier == "snooze.stop" || identifier == "snooze.dismiss") {
        _removeSnoozeBulletinForBulletinID(response.bulletinID);
        // The removal above cancels the pending request but leaves the map alone; the entry goes
        // later, when the changed list is handled in its own main queue block. That is why the
        // request can still be found here and asked whether it was a wake alarm.
        const auto snoozed = _snoozedAlarmRequests.find(response.bulletinID);
        if (snoozed != _snoozedAlarmRequests.end() && isWake(*snoozed->second)) {
            _noteUserWokeUp();
        }
    } else if (identifier == "alarm.dismiss" || identifier == "alarm.stop") {
        const UserNotificationRequestRef request = _notificationRequestFromActionResponse(response);
        // A snooze doesn't come this way, so the wake time is noted when a sleep alarm is stopped
        // or dismissed, not each time it is put off.
        if (request && isWake(*request)) {
            _noteUserWokeUp();
        }
    } else if (identifier == "bedtime.stop" || identifier == "bedtime.dismiss") {
        if (const auto store = _sleepStore.lock()) {
            store->saveBedtime(Date::now());
        }
    }
}

void KSClockDataProvider::_noteUserWokeUp() {
    if (const auto store = _sleepStore.lock()) {
        // The wake time is saved at once, with the moment of the press, even when the samples
        // below have to wait for the first unlock.
        store->saveWakeTime(Date::now());
    }
    _saveTimeInBedSamples();
}

void KSClockDataProvider::_saveTimeInBedSamples() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    // A missing host or authentication controller counts as already unlocked, so the samples are
    // saved directly instead of waiting for a notification.
    if (!authentication || authentication->hasAuthenticatedAtLeastOnceSinceBoot()) {
        if (const auto store = _sleepStore.lock()) {
            store->saveTimeInBedSamples();
        }
        return;
    }
    // The health store opens only once the device was first unlocked.
    if (_waitingForFirstUnlock) {
        // One observer is enough however many alarms end before the unlock: two stopped alarms
        // lead to a single save when the device is unlocked.
        return;
    }
    _waitingForFirstUnlock = true;
    const std::weak_ptr<KSClockDataProvider> weakSelf = sharedFromThis<KSClockDataProvider>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr, [weakSelf](const Notification&) {
            const auto self = weakSelf.lock();
            const auto& access = KSShellServices::current().workspace().deviceAccessHost();
            const auto controller = access ? access->authenticationController() : nullptr;
            // The notification tells of changes in the authentication state in general, so those
            // that come before the first unlock are passed over and the observer stays.
            if (!self || !controller || !controller->hasAuthenticatedAtLeastOnceSinceBoot()) {
                return;
            }
            self->_deviceFirstUnlocked();
        });
}

void KSClockDataProvider::_deviceFirstUnlocked() {
    // Only this notification is given up; removing the provider from the center altogether would
    // also end the alarm and pending-request observers. The caller's strong reference keeps the
    // provider alive meanwhile.
    NotificationCenter::defaultCenter()->removeObserver(this, KSFUserAuthenticationStateDidChangeNotification, nullptr);
    _waitingForFirstUnlock = false;
    if (const auto store = _sleepStore.lock()) {
        store->saveTimeInBedSamples();
    }
}

TDBulletinRef KSClockDataProvider::_snoozeCountdownBulletinForRequest(const UserNotificationRequestRef& request) {
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->sectionID = _clockBundleIdentifier;
    bulletin->sectionSubtype = kSubtypeSnoozeCountdown;
    // The countdown has an identifier of its own, separate from the alarm's bulletin. The caller
    // uses it as the key of _snoozedAlarmRequests, and the stop and dismiss actions bring it back.
    bulletin->bulletinID = newIdentifier();
    bulletin->title = KSIconLocalizedString("ALARM_SNOOZING_TITLE");
    // A lookup that gives back the key itself found no translation, so a fixed English title is
    // used instead of showing the key.
    if (bulletin->title == "ALARM_SNOOZING_TITLE") {
        bulletin->title = "Snoozing";
    }
    bulletin->defaultAction = launchAction(isWake(*request) ? kClockBedtimeURL : kClockAlarmsURL);
    bulletin->recordID = recordIDOfRequest(*request);
    bulletin->categoryID = kSnoozeCountdownCategory;
    bulletin->turnsOnDisplay = false;
    bulletin->context = contextWithRequest(*request);
    // The lock screen counts down to the snoozed alarm's fire date.
    if (request->triggerDate()) {
        // The date must be in the context before the actions are routed below, as they copy the
        // context. A request without a trigger date still gets its bulletin, but without this key.
        bulletin->context.set(kSnoozeAlarmFireDateContextKey, Value(*request->triggerDate()));
    }
    sectionParameters().parametersForSubtype(kSubtypeSnoozeCountdown).applyToBulletin(*bulletin);
    bulletin->supplementaryActions.push_back(
        _routedAction(_actionWithIdentifierTitle("snooze.stop", "SNOOZE_STOP"), *bulletin));
    TDBulletinAction dismissAction;
    dismissAction.identifier = "snooze.dismiss";
    bulletin->dismissAction = _routedAction(std::move(dismissAction), *bulletin);
    return bulletin;
}

// Brings the shown countdowns into line with the complete list of pending requests. The first pass
// withdraws countdowns whose request is no longer pending, and the second adds those not shown
// yet. Calling it again with the same list changes nothing.
void KSClockDataProvider::scheduledClockPendingNotificationRequestsDidChange(
    const std::vector<UserNotificationRequestRef>& requests) {
    KS_ASSERT_MAIN_THREAD();
    std::vector<UserNotificationRequestRef> snoozes;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(snoozes),
                 [](const UserNotificationRequestRef& request) {
                     // Null entries are dropped here, which is why sameRequest may dereference
                     // both sides without a test.
                     return request && flag(*request, kClockAlarmIsFromSnoozeKey);
                 });
    const auto sameRequest = [](const UserNotificationRequestRef& a, const UserNotificationRequestRef& b) {
        // The date is compared as well because a repeated snooze keeps its identifier. If the
        // request moves from 7:00 to 7:10, the 7:00 countdown no longer matches and is withdrawn,
        // and the second pass publishes one for 7:10.
        return a->identifier() == b->identifier() && a->triggerDate() == b->triggerDate();
    };
    for (auto it = _snoozedAlarmRequests.begin(); it != _snoozedAlarmRequests.end();) {
        const bool pending = std::any_of(snoozes.begin(), snoozes.end(),
                                         [&](const auto& snooze) { return sameRequest(snooze, it->second); });
        if (pending) {
            ++it;
            continue;
        }
        if (_dataProviderProxy) {
            _dataProviderProxy->withdrawBulletinWithID(it->first);
        }
        // erase returns the next entry, so the loop must not advance by itself here; the increment
        // is in the pending branch.
        it = _snoozedAlarmRequests.erase(it);
    }
    for (const UserNotificationRequestRef& snooze : snoozes) {
        // The map is searched afresh for each snooze, so a request listed twice finds the entry
        // just added and is shown once.
        const bool shown = std::any_of(_snoozedAlarmRequests.begin(), _snoozedAlarmRequests.end(),
                                       [&](const auto& entry) { return sameRequest(entry.second, snooze); });
        if (!shown) {
            const TDBulletinRef bulletin = _snoozeCountdownBulletinForRequest(snooze);
            _publish(bulletin, kCountdownBulletinFeeds);
            // The entry is what the next call compares with and what snooze.stop looks up, so each
            // published countdown needs one under its bulletinID.
            _snoozedAlarmRequests[bulletin->bulletinID] = snooze;
        }
    }
}

void KSClockDataProvider::_removeSnoozeBulletinForBulletinID(const std::string& bulletinID) {
    const auto found = _snoozedAlarmRequests.find(bulletinID);
    if (found != _snoozedAlarmRequests.end()) {
        // This cancels the scheduled alarm, not the bulletin. The countdown is withdrawn and its
        // entry erased once a pending list without the request arrives. An identifier that belongs
        // to no countdown does nothing.
        clockNotifications()->removePendingNotificationRequestsWithIdentifier(found->second->identifier());
    }
}
