#pragma once

#include "foundation/Object.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDDataProvider.h"
#include "tidings/TDSectionParameters.h"
#include "usernotifications/UserNotificationCenter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The clock application's section of the bulletin server, through which the
// clock's alarms, timers and bedtime reminders become the shell's own
// bulletins: each fired one pauses media or locks the device when it asks
// to, and is published with its stop (and snooze) actions and its tone,
// through quiet mode. A snoozed alarm is scheduled again nine minutes later
// and, with the cover pages, shows a countdown bulletin while it waits. Made
// once at start-up through the application object's data-provider
// connection; none when no clock application is installed. Main thread.
class ClockSleepStore;
class KSClockDataProvider final : public Object, public TDRemoteDataProvider {
public:
    // Section subtypes.
    static constexpr std::int64_t kSubtypeAlarm = 1;
    static constexpr std::int64_t kSubtypeTimer = 2;
    static constexpr std::int64_t kSubtypeSnoozeCountdown = 3;
    static constexpr std::int64_t kSubtypeBedtime = 4;
    // Where a fired bulletin goes (banner, lock screen, notification centre), and a countdown.
    static constexpr std::uint64_t kFiredBulletinFeeds = 76;
    static constexpr std::uint64_t kCountdownBulletinFeeds = 4;
    static constexpr double kAlarmSnoozeInterval = 540;
    static constexpr double kBedtimeSnoozeInterval = 600;
    static constexpr const char* kSnoozeSuffix = "-SNOOZE";
    // What a countdown bulletin's context holds: the snoozed alarm's fire date.
    static constexpr const char* kSnoozeAlarmFireDateContextKey = "BulletinContextSnoozeAlarmFireDate";
    static constexpr const char* kSnoozeCountdownCategory = "AlarmSnoozeCountdown";
    // What every bulletin's context holds: the clock's request it was made
    // for, as a keyed archive.
    static constexpr const char* kNotificationRequestDataContextKey = "KSBulletinContextNotificationRequestDataKey";

    // What the user chose on one of the provider's bulletins.
    struct ActionResponse {
        std::string actionIdentifier;
        std::string bulletinID;
        Value context;
    };

    // Over the clock application and the device's sleep store.
    static std::shared_ptr<KSClockDataProvider> create();

    KSClockDataProvider(std::string clockBundleIdentifier, std::weak_ptr<ClockSleepStore> sleepStore);
    ~KSClockDataProvider() override;

    std::string sectionIdentifier() const override { return _clockBundleIdentifier; }
    TDSectionInfo defaultSectionInfo() const override;
    // The labels and lock-screen permissions of the alarms, timers and
    // countdowns; each bulletin of the section is given those of its subtype.
    TDSectionParameters sectionParameters() const;
    // None when there was no connection to register through.
    const std::shared_ptr<TDDataProviderProxy>& dataProviderProxy() const { return _dataProviderProxy; }

    // Carries out the chosen action, reading its request back from the
    // bulletin's context; other identifiers do nothing.
    void handleBulletinActionResponse(const ActionResponse& response);
    // The countdown bulletins follow the clock's pending requests that a snooze made.
    void scheduledClockPendingNotificationRequestsDidChange(const std::vector<UserNotificationRequestRef>& requests);
    // The countdown bulletins shown, by publisher bulletin identifier.
    const std::map<std::string, UserNotificationRequestRef>& snoozedAlarmRequests() const {
        return _snoozedAlarmRequests;
    }

    // A vibration's repeating pattern; none for none, and none (logged) for
    // one the tones library does not know.
    static Value _vibrationPatternForVibrationName(const std::string& vibrationIdentifier);

private:
    void _startObserving();
    void _publish(const TDBulletinRef& bulletin, std::uint64_t feeds);
    TDBulletinAction _actionWithIdentifierTitle(const std::string& identifier, const std::string& titleKey);
    // The action, handing the user's choice back with the bulletin it was
    // made for.
    TDBulletinAction _routedAction(TDBulletinAction action, const TDBulletin& bulletin);
    TDBulletinRef _snoozeCountdownBulletinForRequest(const UserNotificationRequestRef& request);
    void _removeSnoozeBulletinForBulletinID(const std::string& bulletinID);
    // A wake alarm was stopped: the wake time is kept and the time in bed
    // saved, after the first unlock when the device was not unlocked since boot.
    void _noteUserWokeUp();
    void _saveTimeInBedSamples();
    void _deviceFirstUnlocked();

    std::string _clockBundleIdentifier;
    // The device's: it may go first at the end of a run.
    std::weak_ptr<ClockSleepStore> _sleepStore;
    std::shared_ptr<TDDataProviderProxy> _dataProviderProxy;
    std::map<std::string, UserNotificationRequestRef> _snoozedAlarmRequests;
    bool _waitingForFirstUnlock = false;

    friend class KSClockDataProviderTestApi;

    // Pauses media and locks as the fired request asks (not during a call),
    // then publishes its bulletin.
    void _handleDeliveredNotification(const UserNotification& notification);
    // The bulletin of a fired request, or none for one with no title and
    // body or of no kind the clock has (logged).
    TDBulletinRef _bulletinForNotificationRequest(const UserNotificationRequestRef& request);
    // The request kept in a bulletin's context; none without one, and none
    // (logged) for an archive that is refused.
    static UserNotificationRequestRef _notificationRequestFromActionResponse(const ActionResponse& response);
};
