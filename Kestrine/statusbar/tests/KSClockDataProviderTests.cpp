#include "base/KSShellServices.h"
#include "statusbar/KSClockDataProvider.h"

#include "notifications/KSClockNotificationManager.h"
#include "statusbar/KSClockDataProviderTestApi.h"
#include "testsupport/KSTestShell.h"

#include "audio/TonesAndVibrationsService.h"
#include "clockservices/ClockSleepStore.h"
#include "clockservices/ClockTimerManager.h"
#include "dispatch/RunLoop.h"
#include "foundation/Date.h"
#include "harness/TestEnvironment.h"
#include "tidings/TDBulletinServer.h"
#include "foundation/PropertyList.h"
#include "usernotifications/NCBulletinNotificationSource.h"
#include "usernotifications/UserNotificationRequestArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The phone past start-up with the cover pages; its clock application fires requests.
class KSClockDataProviderTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone").withCover(true)));
        provider = KSShellServices::current().statusBar().clockDataProvider();
        ASSERT_NE(provider, nullptr) << "the phone has a clock";
    }
    // A request of the clock that fires a second from now.
    static void schedule(const std::string& identifier, Value userInfo, const std::string& title = "Wake up") {
        KSShellServices::current().notifications().clockNotificationManager()->addNotificationRequestWithCompletionHandler(
            std::make_shared<const UserNotificationRequest>(identifier, title, "", std::move(userInfo),
                                                            Date::now().dateByAddingTimeInterval(1)),
            nullptr);
        RunLoop::advance(2);
    }
    static TDBulletinRef published(const std::string& identifier) {
        return TDBulletinServer::sharedInstance()->bulletinWithID(identifier);
    }
    static std::vector<std::string> identifiers(const std::vector<TDBulletinAction>& actions) {
        std::vector<std::string> names;
        for (const auto& action : actions) {
            names.push_back(action.identifier);
        }
        return names;
    }
    static std::vector<std::string> pending() {
        std::vector<std::string> names;
        KSShellServices::current()
            .notifications().clockNotificationManager()
            ->getPendingNotificationRequestsWithCompletionHandler(
                [&names](const std::vector<UserNotificationRequestRef>& requests) {
                    for (const auto& request : requests) {
                        names.push_back(request->identifier());
                    }
                });
        RunLoop::advance(0.1);
        return names;
    }

    KSTestShell shell;
    std::shared_ptr<KSClockDataProvider> provider;
};

TEST_F(KSClockDataProviderTests, AFiredAlarmIsPublishedWithItsActionsAndItsRepeatingTone) {
    schedule("alarm-1", Value{{std::string(kClockAlarmIdentifierKey), Value("A1")},
                              {std::string(kClockAlarmIsSnoozeableKey), Value(true)},
                              {std::string(kClockShouldPauseMediaKey), Value(true)},
                              {std::string(kClockToneIdentifierKey), Value("chime")}});
    const TDBulletinRef bulletin = published("alarm-1");
    ASSERT_NE(bulletin, nullptr);
    EXPECT_EQ(bulletin->sectionSubtype, KSClockDataProvider::kSubtypeAlarm);
    EXPECT_EQ(bulletin->title, "Wake up");
    EXPECT_TRUE(bulletin->bulletinAlertShouldOverrideQuietMode);
    EXPECT_EQ(identifiers(bulletin->supplementaryActions), (std::vector<std::string>{"alarm.snooze", "alarm.stop"}));
    ASSERT_TRUE(bulletin->alternateAction);
    EXPECT_EQ(bulletin->alternateAction->identifier, "alarm.snooze");
    ASSERT_TRUE(bulletin->snoozeAction) << "silencing it snoozes it";
    EXPECT_EQ(bulletin->snoozeAction->identifier, "alarm.snooze");
    ASSERT_TRUE(bulletin->dismissAction);
    EXPECT_EQ(bulletin->dismissAction->identifier, "alarm.dismiss");
    ASSERT_TRUE(bulletin->sound);
    EXPECT_TRUE(bulletin->sound->isRepeating);
    EXPECT_EQ(bulletin->sound->maxDuration, 900.0);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Clock data provider pausing all audio").size(), 1u);

    // Not snoozeable: the stop action alone, and no tone asked for, no sound.
    schedule("alarm-2", Value{{std::string(kClockAlarmIdentifierKey), Value("A2")}});
    const TDBulletinRef plain = published("alarm-2");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(identifiers(plain->supplementaryActions), std::vector<std::string>{"alarm.stop"});
    EXPECT_FALSE(plain->alternateAction);
    EXPECT_FALSE(plain->snoozeAction);
    EXPECT_FALSE(plain->sound);
}

// Alarms and timers come up full screen with their record's identifier and
// the labels of their subtype, keep their case, keep the device from locking
// and are not silenced by a button press; bedtime reminders do none of that.
TEST_F(KSClockDataProviderTests, EachKindCarriesItsRecordAndTheParametersOfItsSubtype) {
    const struct {
        const char* name;
        Value userInfo;
        bool fullScreen;
        const char* recordID;
        const char* unlockLabel;
    } cases[] = {
        {"alarm", Value{{std::string(kClockAlarmIdentifierKey), Value("A9")}}, true, "A9", "ALARM_LOCK_LABEL"},
        {"timer", Value{{std::string(kClockTimerIdentifierKey), Value("T9")}}, true, "T9", "AWAY_LOCK_LABEL"},
        {"bedtime", Value{{std::string(kClockSleepAlarmIsBedtimeKey), Value(true)}}, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TDBulletinRef bulletin = KSClockDataProviderTestApi::bulletinForNotificationRequest(
            *provider,
            std::make_shared<const UserNotificationRequest>(c.name, "Clock", "", c.userInfo, Date::now()));
        ASSERT_NE(bulletin, nullptr);
        EXPECT_EQ(bulletin->wantsFullscreenPresentation, c.fullScreen);
        EXPECT_EQ(bulletin->recordID, c.recordID);
        EXPECT_EQ(bulletin->fullUnlockActionLabel.empty(), !c.fullScreen);
        EXPECT_EQ(bulletin->preservesUnlockActionCase, c.fullScreen);
        EXPECT_EQ(bulletin->preventLock, c.fullScreen);
        EXPECT_EQ(bulletin->canBeSilencedByMenuButtonPress, !c.fullScreen);
        EXPECT_EQ(NCBulletinNotificationSource::notificationRequestForBulletin(bulletin)
                      ->options()
                      .requestsFullScreenPresentation,
                  c.fullScreen);
    }
    const TDSectionParameters parameters = provider->sectionParameters();
    EXPECT_TRUE(parameters.parametersForSubtype(KSClockDataProvider::kSubtypeAlarm).preemptsPresentedAlert);
    EXPECT_TRUE(parameters.parametersForSubtype(KSClockDataProvider::kSubtypeSnoozeCountdown).prioritizedAtTopOfLockScreen);
    EXPECT_FALSE(parameters.parametersForSubtype(KSClockDataProvider::kSubtypeBedtime).preventLock) << "no parameters of its own";
    // Every label is a text of the strings table, not its key.
    for (const std::int64_t subtype : {KSClockDataProvider::kSubtypeAlarm, KSClockDataProvider::kSubtypeTimer}) {
        const auto& labels = parameters.parametersForSubtype(subtype);
        for (const std::string& label : {labels.unlockActionLabel, labels.fullUnlockActionLabel,
                                         labels.alternateActionLabel, labels.fullAlternateActionLabel}) {
            EXPECT_FALSE(label.empty()) << subtype;
            EXPECT_NE(label.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
                << "a key, not a text: " << label;
        }
    }
    EXPECT_EQ(parameters.parametersForSubtype(KSClockDataProvider::kSubtypeAlarm).alternateActionLabel, "Snooze");
}

TEST_F(KSClockDataProviderTests, RequestsOfNoKindOrWithoutTextAreDropped) {
    schedule("other", Value{{"something", Value(1)}});
    EXPECT_EQ(published("other"), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("that is not an alarm or timer or sleep").size(), 1u);
    schedule("silent", Value{{std::string(kClockAlarmIdentifierKey), Value("A3")}}, "");
    EXPECT_EQ(published("silent"), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("with no title or body").size(), 1u);
}

TEST_F(KSClockDataProviderTests, ASnoozedAlarmComesBackNineMinutesLaterWithACountdownMeanwhile) {
    schedule("alarm-3", Value{{std::string(kClockAlarmIdentifierKey), Value("A3")},
                              {std::string(kClockAlarmIsSnoozeableKey), Value(true)}});
    const TDBulletinRef bulletin = published("alarm-3");
    ASSERT_NE(bulletin, nullptr);
    ASSERT_TRUE(bulletin->alternateAction && bulletin->alternateAction->handler);
    EXPECT_TRUE(bulletin->alternateAction->handler(0));
    RunLoop::advance(1);
    EXPECT_EQ(pending(), std::vector<std::string>{"alarm-3-SNOOZE"});
    ASSERT_EQ(provider->snoozedAlarmRequests().size(), 1u) << "one countdown";
    const std::string countdown = provider->snoozedAlarmRequests().begin()->first;
    ASSERT_NE(published(countdown), nullptr);
    EXPECT_EQ(published(countdown)->sectionSubtype, KSClockDataProvider::kSubtypeSnoozeCountdown);
    EXPECT_EQ(published(countdown)->recordID, "A3");
    EXPECT_FALSE(published(countdown)->turnsOnDisplay);
    EXPECT_TRUE(published(countdown)->allowsAddingToLockScreenWhenUnlocked);
    // The lock screen counts down to the snooze's fire date, read from the bulletin's context.
    const NCNotificationRequestRef shownOnCover =
        NCBulletinNotificationSource::notificationRequestForBulletin(published(countdown));
    EXPECT_EQ(shownOnCover->categoryIdentifier(), KSClockDataProvider::kSnoozeCountdownCategory);
    const Value& fireDate = shownOnCover->context()[KSClockDataProvider::kSnoozeAlarmFireDateContextKey];
    ASSERT_TRUE(fireDate.isDate());
    EXPECT_NEAR(fireDate.dateValue().timeIntervalSinceNow(), KSClockDataProvider::kAlarmSnoozeInterval, 1.5);

    RunLoop::advance(KSClockDataProvider::kAlarmSnoozeInterval);
    EXPECT_TRUE(provider->snoozedAlarmRequests().empty());
    EXPECT_EQ(published(countdown), nullptr) << "withdrawn once the snooze fired";
    const TDBulletinRef again = published("alarm-3-SNOOZE");
    ASSERT_NE(again, nullptr);
    // Snoozing the snooze keeps its name.
    again->alternateAction->handler(0);
    RunLoop::advance(1);
    EXPECT_EQ(pending(), std::vector<std::string>{"alarm-3-SNOOZE"});

    // Stopping the countdown takes the pending snooze away.
    ASSERT_EQ(provider->snoozedAlarmRequests().size(), 1u);
    const TDBulletinRef shown = published(provider->snoozedAlarmRequests().begin()->first);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(identifiers(shown->supplementaryActions), std::vector<std::string>{"snooze.stop"});
    ASSERT_TRUE(shown->dismissAction && shown->dismissAction->handler);
    EXPECT_EQ(shown->dismissAction->identifier, "snooze.dismiss");
    shown->supplementaryActions.front().handler(0);
    RunLoop::advance(1);
    EXPECT_TRUE(pending().empty());
    EXPECT_TRUE(provider->snoozedAlarmRequests().empty());
}

TEST_F(KSClockDataProviderTests, TimersStopAndBedtimeRemindsAgainInTenMinutes) {
    const auto request = [](const std::string& identifier, Value userInfo) {
        return std::make_shared<const UserNotificationRequest>(identifier, "Clock", "", std::move(userInfo),
                                                               Date::now());
    };
    const TDBulletinRef timer = KSClockDataProviderTestApi::bulletinForNotificationRequest(
        *provider, request("timer-1", Value{{std::string(kClockTimerIdentifierKey), Value("T1")},
                                            {std::string(kClockToneIdentifierKey), Value("radar")}}));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->sectionSubtype, KSClockDataProvider::kSubtypeTimer);
    EXPECT_NE(timer->bulletinID, "timer-1") << "named anew";
    EXPECT_EQ(identifiers(timer->supplementaryActions), std::vector<std::string>{"timer.stop"});
    EXPECT_TRUE(timer->sound && timer->sound->isRepeating);

    const TDBulletinRef bedtime = KSClockDataProviderTestApi::bulletinForNotificationRequest(
        *provider, request("bedtime-1", Value{{std::string(kClockSleepAlarmIsBedtimeKey), Value(true)}}));
    ASSERT_NE(bedtime, nullptr);
    EXPECT_EQ(bedtime->sectionSubtype, KSClockDataProvider::kSubtypeBedtime);
    EXPECT_EQ(identifiers(bedtime->supplementaryActions),
              (std::vector<std::string>{"bedtime.snooze", "bedtime.stop"}));
    bedtime->supplementaryActions.front().handler(0);
    RunLoop::advance(1);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_NE(pending().front(), "bedtime-1");
    RunLoop::advance(KSClockDataProvider::kBedtimeSnoozeInterval - 10);
    EXPECT_EQ(pending().size(), 1u) << "still waiting";
    RunLoop::advance(20);
    EXPECT_TRUE(pending().empty()) << "reminded again";
}

TEST_F(KSClockDataProviderTests, StoppingTheWakeAlarmKeepsTheWakeTimeAndBedtimeItsOwn) {
    const auto store = ClockSleepStore::sharedInstance();
    schedule("wake-1", Value{{std::string(kClockAlarmIdentifierKey), Value("W1")},
                             {std::string(kClockAlarmIsSleepAlarmKey), Value(true)}});
    const TDBulletinRef wake = published("wake-1");
    ASSERT_NE(wake, nullptr);
    EXPECT_FALSE(store->wakeTime());
    wake->supplementaryActions.back().handler(0);
    EXPECT_EQ(store->wakeTime(), Date::now());
    EXPECT_EQ(store->timeInBedSaves(), 1) << "the device was unlocked since boot";

    // An alarm that is no wake alarm keeps nothing.
    schedule("alarm-9", Value{{std::string(kClockAlarmIdentifierKey), Value("A9")}});
    RunLoop::advance(5);
    published("alarm-9")->supplementaryActions.back().handler(0);
    EXPECT_EQ(store->timeInBedSaves(), 1);

    const TDBulletinRef bedtime = KSClockDataProviderTestApi::bulletinForNotificationRequest(
        *provider, std::make_shared<const UserNotificationRequest>(
                       "bed-1", "Bedtime", "",
                       Value{{std::string(kClockSleepAlarmIsBedtimeKey), Value(true)}}, Date::now()));
    ASSERT_NE(bedtime, nullptr);
    bedtime->supplementaryActions.back().handler(0);
    EXPECT_EQ(store->bedtime(), Date::now());
}

// Each bulletin keeps its request in its context; the actions read it back
// from there, and an archive of anything else is refused and logged.
TEST_F(KSClockDataProviderTests, TheActionsReadTheirRequestBackFromTheBulletinsContext) {
    schedule("alarm-5", Value{{std::string(kClockAlarmIdentifierKey), Value("A5")},
                              {std::string(kClockAlarmIsSnoozeableKey), Value(true)}});
    const TDBulletinRef bulletin = published("alarm-5");
    ASSERT_NE(bulletin, nullptr);
    const Value& archive = bulletin->context[KSClockDataProvider::kNotificationRequestDataContextKey];
    ASSERT_TRUE(archive.isData());
    std::string error;
    const UserNotificationRequestRef kept =
        UserNotificationRequestArchive::requestWithArchivedData(archive.dataValue(), error);
    ASSERT_NE(kept, nullptr) << error;
    EXPECT_EQ(kept->identifier(), "alarm-5");
    EXPECT_EQ(kept->userInfo()[std::string(kClockAlarmIdentifierKey)].stringValue(), "A5");

    // An archive of another class, and bytes that are no archive at all.
    const Value forged{{UserNotificationRequestArchive::kRootKey,
                        Value{{UserNotificationRequestArchive::kClassKey, Value("ShellCommand")},
                              {"identifier", Value("alarm-5")}}}};
    for (const Value::Bytes& data : {PropertyList::write(forged, PropertyList::Format::Binary).bytes,
                                     Value::Bytes{'n', 'o', 'p', 'e'}}) {
        provider->handleBulletinActionResponse(
            {"alarm.snooze", "alarm-5", Value{{KSClockDataProvider::kNotificationRequestDataContextKey, Value(data)}}});
    }
    RunLoop::advance(1);
    EXPECT_TRUE(pending().empty()) << "nothing snoozed";
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring keyed archive data contains that invalid classes").size(),
              2u);
    // With no request in the context there is nothing to snooze either.
    provider->handleBulletinActionResponse({"alarm.snooze", "alarm-5", Value()});
    RunLoop::advance(1);
    EXPECT_TRUE(pending().empty());

    // The bulletin's own action snoozes the request it keeps.
    bulletin->alternateAction->handler(0);
    RunLoop::advance(1);
    EXPECT_EQ(pending(), std::vector<std::string>{"alarm-5-SNOOZE"});
    ASSERT_EQ(provider->snoozedAlarmRequests().size(), 1u);
    const TDBulletinRef countdown = published(provider->snoozedAlarmRequests().begin()->first);
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->context[KSClockDataProvider::kNotificationRequestDataContextKey].isData());
    EXPECT_TRUE(countdown->context[KSClockDataProvider::kSnoozeAlarmFireDateContextKey].isDate());
}

// The bedtime reminder plays the go-to-sleep tone once; an alarm vibrates in
// the repeating pattern of its vibration when the tones library knows it.
TEST_F(KSClockDataProviderTests, TheBedtimeToneHasItsTopicAndAnAlarmItsVibration) {
    const TDBulletinRef bedtime = KSClockDataProviderTestApi::bulletinForNotificationRequest(
        *provider, std::make_shared<const UserNotificationRequest>(
                       "bed-2", "Bedtime", "",
                       Value{{std::string(kClockSleepAlarmIsBedtimeKey), Value(true)}}, Date::now()));
    ASSERT_NE(bedtime, nullptr);
    ASSERT_TRUE(bedtime->sound);
    EXPECT_EQ(bedtime->sound->alertConfiguration["topic"].stringValue(),
              TonesAndVibrationsService::kAlertTopicGoToSleepAlarm);
    EXPECT_FALSE(bedtime->sound->isRepeating);

    TonesAndVibrationsService::sharedInstance()->registerVibrationWithPattern(
        "pulse", Value{{"intensity", Value(1.0)}});
    const auto alarm = [&](const std::string& vibration) {
        return KSClockDataProviderTestApi::bulletinForNotificationRequest(
            *provider, std::make_shared<const UserNotificationRequest>(
                           "alarm-" + vibration, "Wake up", "",
                           Value{{std::string(kClockAlarmIdentifierKey), Value("A-" + vibration)},
                                 {std::string(kClockToneIdentifierKey), Value("chime")},
                                 {std::string(kClockVibrationIdentifierKey), Value(vibration)}},
                           Date::now()));
    };
    const TDBulletinRef known = alarm("pulse");
    ASSERT_TRUE(known && known->sound);
    EXPECT_TRUE(known->sound->vibrationPattern[TonesAndVibrationsService::kVibrationPatternRepeatsKey].boolValue());
    EXPECT_EQ(known->sound->vibrationPattern["intensity"].doubleValue(), 1.0);

    const TDBulletinRef unknown = alarm("rattle");
    ASSERT_TRUE(unknown && unknown->sound);
    EXPECT_TRUE(unknown->sound->vibrationPattern.isNull());
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("vibration is not valid 'rattle'").size(), 1u);
}

} // namespace

// An alarm's tone plays at the volume its request asks for, held to 0..1, and a
// song of the media library is a sound of its own; a volume that is no number is
// the alert's own.
TEST_F(KSClockDataProviderTests, AnAlarmToneCarriesItsVolumeAndMediaLibrarySong) {
    TonesAndVibrationsService::sharedInstance()->registerToneWithFilePath("chime", "/System/Tones/chime.caf");
    const auto alarm = [&](const std::string& name, Value volume, Value mediaItem, bool tone = true) {
        Value userInfo{{std::string(kClockAlarmIdentifierKey), Value("A-" + name)},
                       {std::string(kClockToneAudioVolumeKey), std::move(volume)},
                       {std::string(kClockToneMediaLibraryItemIdentifierKey), std::move(mediaItem)}};
        if (tone) {
            userInfo.set(std::string(kClockToneIdentifierKey), Value("chime"));
        }
        return KSClockDataProviderTestApi::bulletinForNotificationRequest(
            *provider, std::make_shared<const UserNotificationRequest>("alarm-" + name, "Wake up", "",
                                                                       userInfo, Date::now()));
    };
    struct Case {
        const char* name;
        Value volume;
        std::optional<double> heard;
    };
    const Case cases[] = {
        {"half", Value(0.5), 0.5},
        {"loud", Value(3.0), 1.0},
        {"below", Value(-1LL), 0.0},
        {"nan", Value(std::nan("")), std::nullopt},
        {"text", Value("loud"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDBulletinRef bulletin = alarm(c.name, c.volume, Value());
        ASSERT_TRUE(bulletin && bulletin->sound);
        const auto tone = ToneAlert::alertWithConfiguration(bulletin->sound->alertConfiguration);
        ASSERT_NE(tone, nullptr);
        EXPECT_EQ(tone->toneIdentifier(), "chime");
        EXPECT_EQ(tone->audioVolume(), c.heard);
        EXPECT_TRUE(bulletin->sound->alertConfiguration[ToneAlert::kExternalMediaLibraryItemIdentifierKey].isNull());
    }

    // A song alone, without a tone, still sounds, repeating like a tone.
    const TDBulletinRef song = alarm("song", Value(), Value(4242LL), false);
    ASSERT_TRUE(song && song->sound);
    EXPECT_TRUE(song->sound->isRepeating);
    EXPECT_EQ(song->sound->alertConfiguration[ToneAlert::kExternalMediaLibraryItemIdentifierKey].integerValue(), 4242);
    // An item identifier that is no positive number is no song.
    const TDBulletinRef none = alarm("none", Value(), Value(-3LL), false);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->sound);
}
