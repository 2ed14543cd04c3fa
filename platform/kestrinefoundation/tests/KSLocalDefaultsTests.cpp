/*
 * Checks the shell's stored preferences from both sides: through the typed getters and setters of
 * KSLocalDefaults, and through the raw domain underneath, as another component would use it. A
 * table drives the main test, pairing each getter with its key, its default and a sample value,
 * all turned into one Value type so that a single loop can compare them. The other tests cover
 * persistence, clearing, observation and creation from several threads.
 * SingletonRegistry::resetAll stands in for a restart, so objects obtained before it are not used
 * to judge what was stored.
 */
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// One fixed date shared by the table and the restart test, so the written and the expected value
// are the same and do not depend on the clock.
constexpr Date kSampleDate = Date::withTimeIntervalSinceReferenceDate(700000000);

// Every read as a property-list value, so that one table holds them all.
Value toValue(bool value) {
    // The getters return different types, and overload resolution picks the conversion for each.
    // An exact match here wins over an implicit conversion to Value, so a bool is compared as a
    // bool.
    return value;
}
Value toValue(std::int64_t value) {
    return value;
}
Value toValue(std::uint64_t value) {
    return value;
}
Value toValue(double value) {
    return value;
}
// A scoped enumeration does not convert by itself, so the cast is needed. It yields the number
// kept in the domain, which lets the table give orientations as plain integers such as 0 and 3.
Value toValue(TKInterfaceOrientation value) {
    return static_cast<int>(value);
}
Value toValue(const Value& value) {
    return value;
}
// Chosen over the template below for lists of strings, because a non-template overload wins when
// both match equally. The list is built element by element into an array. A missing list gives a
// null Value, while an empty one gives an empty array, so the two stay distinct.
Value toValue(const std::optional<std::vector<std::string>>& strings) {
    return strings ? Value(Value::Array(strings->begin(), strings->end())) : Value();
}
// An empty optional becomes a null Value, which is what a nullptr default in the table is compared
// with.
template <class T> Value toValue(const std::optional<T>& value) {
    return value ? Value(*value) : Value();
}

using Read = std::function<Value(const KSLocalDefaults&)>;
// Makes a function that captures nothing and asks for the group and the getter anew at each call,
// so every read reflects the domain at that moment. The getter is passed apart from the key
// because the two can differ: isRingerMuted reads ringerMuted.
#define KS_READ(group, getter)                                                                               \
    [](const KSLocalDefaults& defaults) { return toValue(defaults.group()->getter()); }

// One row of the table. The stored value has to differ from the default, or the second read in the
// loop could not tell a stored value from a fallback. With maxIconListCount the reads go 15, then
// 12, then 15 again.
struct Preference {
    Read read;
    // Also names the row in failure messages, through SCOPED_TRACE.
    const char* key;
    Value defaultValue; // null: read as nothing
    Value stored;       // a value of the key's type, read back as it is
};

// Each group property with the key it is stored under in the shell's domain,
// its default, and a stored value of its type.
const std::vector<Preference>& preferences() {
    // Built once, on the first call, and then shared by reference. Defaults of null and zero are
    // not interchangeable here: batteryUsageTime reads as nothing when absent, while
    // minimumLockscreenIdleTime reads as 0.0. The sample for lastLockedOrientation must be a known
    // orientation, since a number outside them reads as Unknown and would not come back as stored.
    // A new preference needs a row with its exact key, its default and a different value of the
    // same type.
    static const std::vector<Preference> table = {
        {KS_READ(accessibilityDefaults, allowReachability), "allowReachability", true, false},
        {KS_READ(accessibilityDefaults, reallyDisableReachability), "reallyDisableReachability", false, true},
        {KS_READ(appSwitcherDefaults, isKestrineKillable), "kestrineKillable", false, true},
        {KS_READ(appSwitcherDefaults, recentDisplayItems), "recentDisplayItems", nullptr,
         Value::array({"item"})},
        {KS_READ(appSwitcherDefaults, recentDisplayItemRoles), "recentDisplayItemRoles", nullptr,
         Value::array({"item"})},
        {KS_READ(appSwitcherDefaults, legacyRecentApplications), "legacyRecentApplications", nullptr,
         Value::array({"item"})},
        {KS_READ(applicationDefaults, backgroundMultitaskingWatchdogTimeout),
         "backgroundMultitaskingWatchdogTimeout", 0.0, 2.5},
        {KS_READ(applicationDefaults, forcesTrellisAdoption), "forcesTrellisAdoption", false, true},
        {KS_READ(applicationDefaults, ignoresDeclaredNetworkUsage), "ignoresDeclaredNetworkUsage", false,
         true},
        {KS_READ(applicationDefaults, shouldAllowScreenshotsInLoginWindow),
         "shouldAllowScreenshotsInLoginWindow", false, true},
        {KS_READ(applicationDefaults, shouldShowInternalApplications), "shouldShowInternalApplications",
         false, true},
        {KS_READ(applicationDefaults, shouldShowNonDefaultSystemApplications),
         "shouldShowNonDefaultSystemApplications", false, true},
        {KS_READ(bootDefaults, lastRestoreIdentifier), "lastRestoreIdentifier", nullptr, "stored"},
        {KS_READ(bootDefaults, lastSystemBuildVersion), "lastSystemBuildVersion", nullptr, "stored"},
        {KS_READ(bootDefaults, comingFromUserPowerDown), "comingFromUserPowerDown", false, true},
        {KS_READ(bootDefaults, fromOTASoftwareUpdate), "fromOTASoftwareUpdate", false, true},
        {KS_READ(bootDefaults, bootTransitionContext), "bootTransitionContext", nullptr, Value{{"key", 1}}},
        {KS_READ(bootDefaults, dontLockAfterCrash), "dontLockAfterCrash", false, true},
        {KS_READ(bootDefaults, recordBootTimeTillDidFinishLaunching), "recordBootTimeTillDidFinishLaunching",
         false, true},
        {KS_READ(bootDefaults, hasCompletedSynchronizingCloudCriticalData),
         "hasCompletedSynchronizingCloudCriticalData", false, true},
        {KS_READ(demoDefaults, isStoreDemoApplicationLockEnabled), "storeDemoApplicationLockEnabled", false,
         true},
        {KS_READ(gestureDefaults, isSystemGesturesAllowed), "systemGesturesAllowed", true, false},
        {KS_READ(hardwareDefaults, disableHomeButton), "disableHomeButton", false, true},
        {KS_READ(hardwareDefaults, disableHomeButtonDoublePress), "disableHomeButtonDoublePress", false,
         true},
        {KS_READ(hardwareDefaults, homeButtonHapticType), "homeButtonHapticType", 0, 12},
        {KS_READ(hardwareDefaults, hasSeenACaseLatchCoverOnce), "hasSeenACaseLatchCoverOnce", false, true},
        {KS_READ(hardwareDefaults, disableProximitySensor), "disableProximitySensor", false, true},
        {KS_READ(iconDefaults, didShowIconReorderAlert), "didShowIconReorderAlert", false, true},
        {KS_READ(iconDefaults, maxIconListCount), "maxIconListCount", 15, 12},
        {KS_READ(iconDefaults, shouldDisableLiveIcons), "shouldDisableLiveIcons", false, true},
        {KS_READ(iconDefaults, legacyIconState), "legacyIconState", nullptr, Value{{"key", 1}}},
        {KS_READ(iconDefaults, legacyIconState2), "legacyIconState2", nullptr, Value{{"key", 1}}},
        {KS_READ(idleTimerDefaults, minimumLockscreenIdleTime), "minimumLockscreenIdleTime", 0.0, 2.5},
        {KS_READ(idleTimerDefaults, supportLiftToWake), "supportLiftToWake", true, false},
        {KS_READ(idleTimerDefaults, isBacklightLoggingEnabled), "backlightLoggingEnabled", false, true},
        {KS_READ(idleTimerDefaults, disableAutoDim), "disableAutoDim", false, true},
        {KS_READ(idleTimerDefaults, dontDimOrLockWhileConnectedToPower), "dontDimOrLockWhileConnectedToPower",
         false, true},
        {KS_READ(lockScreenDefaults, useFoyer), "useFoyer", true, false},
        {KS_READ(lockScreenDefaults, lostModeDisableFoyer), "lostModeDisableFoyer", false, true},
        {KS_READ(lockScreenDefaults, limitFeaturesForRemoteLock), "limitFeaturesForRemoteLock", false, true},
        {KS_READ(lockScreenDefaults, showAuthenticationEngineeringUI), "showAuthenticationEngineeringUI",
         false, true},
        {KS_READ(lockScreenDefaults, showLegalText), "showLegalText", false, true},
        {KS_READ(lockScreenDefaults, showSupervisionText), "showSupervisionText", true, false},
        {KS_READ(miscellaneousDefaults, carrierDebuggingAlertVersion), "carrierDebuggingAlertVersion",
         nullptr, "stored"},
        {KS_READ(miscellaneousDefaults, fakeDuoloTriggers), "fakeDuoloTriggers", false, true},
        {KS_READ(miscellaneousDefaults, backlightLevel), "backlightLevel", 0.0, 2.5},
        {KS_READ(miscellaneousDefaults, showStackshotUIFeedback), "showStackshotUIFeedback", false, true},
        {KS_READ(miscellaneousDefaults, dataPlanActivationPromptCount), "dataPlanActivationPromptCount", 0,
         12},
        {KS_READ(multiUserDefaults, forceLoginWindow), "forceLoginWindow", false, true},
        {KS_READ(multiUserDefaults, disablesInternalDebugBlockingTasksUI),
         "disablesInternalDebugBlockingTasksUI", false, true},
        {KS_READ(notificationCenterDefaults, isBatteryWidgetAlwaysAvailable), "batteryWidgetAlwaysAvailable",
         false, true},
        {KS_READ(notificationCenterDefaults, isWidgetLoggingEnabled), "widgetLoggingEnabled", false, true},
        {KS_READ(notificationCenterDefaults, showInternalWidgets), "showInternalWidgets", false, true},
        {KS_READ(notificationCenterDefaults, showWidgetSnapshotDebugLabels), "showWidgetSnapshotDebugLabels",
         false, true},
        {KS_READ(notificationDefaults, displayIDsWithBadgingEnabled), "displayIDsWithBadgingEnabled", nullptr,
         Value::array({"com.example.app"})},
        {KS_READ(notificationDefaults, legacyAlarmList), "legacyAlarmList", nullptr, Value::array({"item"})},
        {KS_READ(notificationDefaults, shouldTestBannerPlayTextTone), "shouldTestBannerPlayTextTone", false,
         true},
        {KS_READ(pipDefaults, allowAutoPIP), "allowAutoPIP", true, false},
        {KS_READ(powerDefaults, disableIdleSleep), "disableIdleSleep", false, true},
        {KS_READ(powerDefaults, hideLowPowerAlerts), "hideLowPowerAlerts", false, true},
        {KS_READ(powerDefaults, hideACPower), "hideACPower", false, true},
        {KS_READ(powerDefaults, lowBatteryLevel), "lowBatteryLevel", 0, 12},
        {KS_READ(powerDefaults, trackPowerEvents), "trackPowerEvents", false, true},
        {KS_READ(prototypingDefaults, allowPrototypeSettings), "allowPrototypeSettings", false, true},
        {KS_READ(prototypingDefaults, prototypeSettingsNeedsMigration), "prototypeSettingsNeedsMigration",
         false, true},
        {KS_READ(roadlinkDefaults, roadlinkStartApplicationIdentifier), "roadlinkStartApplicationIdentifier",
         nullptr, "stored"},
        {KS_READ(roadlinkDefaults, roadlinkEndApplicationIdentifier), "roadlinkEndApplicationIdentifier",
         nullptr, "stored"},
        {KS_READ(rotationDefaults, isVideoRotationEnabled), "videoRotationEnabled", false, true},
        {KS_READ(rotationDefaults, lastLockedOrientation), "lastLockedOrientation", 0, 3},
        {KS_READ(sosDefaults, disablesForAccessibility), "disablesForAccessibility", false, true},
        {KS_READ(sosDefaults, hasIndiaConfiguration), "hasIndiaConfiguration", false, true},
        {KS_READ(sosDefaults, numberOfPressesToTrigger), "numberOfPressesToTrigger", 5, 12},
        {KS_READ(securityDefaults, allowLockAndUnlockWithCase), "allowLockAndUnlockWithCase", true, false},
        {KS_READ(securityDefaults, dontLockEver), "dontLockEver", false, true},
        {KS_READ(securityDefaults, isBlockedForThermal), "blockedForThermal", false, true},
        {KS_READ(setupDefaults, inSetupModeForActivationChange), "inSetupModeForActivationChange", false,
         true},
        {KS_READ(softwareUpdateDefaults, softwareUpdateState), "softwareUpdateState", nullptr,
         Value{{"key", 1}}},
        {KS_READ(softwareUpdateDefaults, lastOSVersion), "lastOSVersion", nullptr, "stored"},
        {KS_READ(soundDefaults, isRingerMuted), "ringerMuted", false, true},
        {KS_READ(soundDefaults, playSoundOnBasebandReset), "playSoundOnBasebandReset", false, true},
        {KS_READ(soundDefaults, playSoundOnDeviceWake), "playSoundOnDeviceWake", false, true},
        {KS_READ(soundDefaults, vibrateWhenRinging), "vibrateWhenRinging", true, false},
        {KS_READ(soundDefaults, vibrateWhenSilent), "vibrateWhenSilent", true, false},
        {KS_READ(soundDefaults, calendarAlarmPath), "calendarAlarmPath", nullptr, "stored"},
        {KS_READ(statusBarDefaults, suppressStatusBarOverrideForScreenSharing),
         "suppressStatusBarOverrideForScreenSharing", false, true},
        {KS_READ(statusBarDefaults, showOptimalCellDataForRoadlink), "showOptimalCellDataForRoadlink", false,
         true},
        {KS_READ(statusBarDefaults, showProblemReportItemForRoadlink), "showProblemReportItemForRoadlink",
         false, true},
        {KS_READ(statusBarDefaults, showRSSI), "showRSSI", false, true},
        {KS_READ(statusBarDefaults, showGSMRSSI), "showGSMRSSI", false, true},
        {KS_READ(statusBarDefaults, showBatteryPercentage), "showBatteryPercentage", false, true},
        {KS_READ(statusBarDefaults, showBatteryLevel), "showBatteryLevel", false, true},
        {KS_READ(statusBarDefaults, countryCodesShowingEmergencyOnlyStatus),
         "countryCodesShowingEmergencyOnlyStatus", nullptr, Value::array({"com.example.app"})},
        {KS_READ(tesselDefaults, isLogTimestampsEnabled), "logTimestampsEnabled", false, true},
        {KS_READ(tesselDefaults, isSignpostsEnabled), "signpostsEnabled", false, true},
        {KS_READ(thermalDefaults, wasConnectedToWiFiWhenBrickedForThermalConditions),
         "wasConnectedToWiFiWhenBrickedForThermalConditions", false, true},
        {KS_READ(thermalDefaults, suppressThermalWarning), "suppressThermalWarning", false, true},
        {KS_READ(usageDefaults, batteryUsageTime), "batteryUsageTime", nullptr, 2.5},
        {KS_READ(usageDefaults, standbyTime), "standbyTime", nullptr, 2.5},
        {KS_READ(usageDefaults, hasChargedPartially), "hasChargedPartially", false, true},
        {KS_READ(voiceControlDefaults, disableHandlerActions), "disableHandlerActions", false, true},
        {KS_READ(voiceControlDefaults, disableVoiceControlForBluetoothRequests),
         "disableVoiceControlForBluetoothRequests", false, true},
        {KS_READ(voiceControlDefaults, isVoiceControlLoggingEnabled), "voiceControlLoggingEnabled", false,
         true},
        {KS_READ(wallpaperDefaults, dateShimraWallpaperLastPlayed), "dateShimraWallpaperLastPlayed", nullptr,
         kSampleDate},
        {KS_READ(wallpaperDefaults, shimraWallpaperPlayCount), "shimraWallpaperPlayCount", 0, 12},
        {KS_READ(workspaceDefaults, alwaysBreadcrumb), "alwaysBreadcrumb", false, true},
        {KS_READ(workspaceDefaults, neverBreadcrumb), "neverBreadcrumb", false, true},
        {KS_READ(workspaceDefaults, isTrellisEnabled), "trellisEnabled", true, false},
        {KS_READ(workspaceDefaults, sideAppState), "sideAppState", nullptr, Value{{"key", 1}}},
    };
    return table;
}

// The domain is looked up at each call and not kept, so a call made after
// SingletonRegistry::resetAll does not hold on to an object from before it.
std::shared_ptr<UserDefaults> shellDomain() {
    return UserDefaults::forDomain(KSDefaultsDomain);
}

TEST(KSLocalDefaultsTests, EveryPreferenceReadsItsDefaultThenWhatIsStoredUnderItsKey) {
    // A single instance serves all rows, so the loop also shows that values written straight to
    // the domain reach a group that already exists.
    auto defaults = std::make_shared<KSLocalDefaults>();
    for (const Preference& preference : preferences()) {
        SCOPED_TRACE(preference.key);
        // Relies on the key being absent from the domain at this point. The rows use different
        // keys, so what one row leaves behind does not disturb the next.
        EXPECT_EQ(preference.read(*defaults), preference.defaultValue);
        shellDomain()->setObjectForKey(preference.stored, preference.key);
        EXPECT_EQ(preference.read(*defaults), preference.stored);
        // A value of another type is bad input: it reads as the default.
        Value otherType = preference.stored.isDictionary() ? Value("unexpected") : Value{{"unexpected", 1}};
        // The wrong type is picked to clash with the row: a string where a dictionary belongs, and
        // a dictionary everywhere else. So sideAppState, stored as a dictionary, is given
        // "unexpected" and must read as null, while numberOfPressesToTrigger is given a dictionary
        // and must read as 5.
        shellDomain()->setObjectForKey(otherType, preference.key);
        EXPECT_EQ(preference.read(*defaults), preference.defaultValue);
    }
}

TEST(KSLocalDefaultsTests, WrittenValuesSurviveARestart) {
    {
        // The scope ends the first instance before the restart, so the second one cannot share
        // groups with it.
        auto defaults = std::make_shared<KSLocalDefaults>();
        defaults->bootDefaults()->setLastSystemBuildVersion("14A345");
        defaults->bootDefaults()->setLastRestoreIdentifier("6F1D2C1E-0B7A-4C36-9E51-4B3A2D9C1F00");
        defaults->bootDefaults()->setBootTransitionContext(Value{{"__reason", "restart"}});
        // Written values have to differ from the defaults to prove anything: useFoyer defaults to
        // true and is set to false here, and homeButtonHapticType defaults to 0 and is set to 2.
        defaults->lockScreenDefaults()->setUseFoyer(false);
        defaults->hardwareDefaults()->setHomeButtonHapticType(2);
        defaults->usageDefaults()->setStandbyTime(3600.0);
        defaults->wallpaperDefaults()->setDateShimraWallpaperLastPlayed(kSampleDate);
        defaults->rotationDefaults()->setLastLockedOrientation(TKInterfaceOrientation::LandscapeLeft);
        defaults->notificationDefaults()->setDisplayIDsWithBadgingEnabled(
            std::vector<std::string>{"com.orvane.mail"});
    }
    // Drops the shared objects and what they hold in memory, so the reads below have to be
    // answered from what was written to disk.
    SingletonRegistry::resetAll();
    auto restarted = std::make_shared<KSLocalDefaults>();
    EXPECT_EQ(restarted->bootDefaults()->lastSystemBuildVersion(), "14A345");
    EXPECT_EQ(restarted->bootDefaults()->lastRestoreIdentifier(), "6F1D2C1E-0B7A-4C36-9E51-4B3A2D9C1F00");
    EXPECT_EQ(restarted->bootDefaults()->bootTransitionContext(), (Value{{"__reason", "restart"}}));
    EXPECT_FALSE(restarted->lockScreenDefaults()->useFoyer());
    EXPECT_EQ(restarted->hardwareDefaults()->homeButtonHapticType(), 2);
    EXPECT_EQ(restarted->usageDefaults()->standbyTime(), 3600.0);
    EXPECT_EQ(restarted->wallpaperDefaults()->dateShimraWallpaperLastPlayed(), kSampleDate);
    // The enumeration makes a full round trip: written as an orientation, kept as a number, and
    // accepted again by the range check on reading.
    EXPECT_EQ(restarted->rotationDefaults()->lastLockedOrientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(restarted->notificationDefaults()->displayIDsWithBadgingEnabled(),
              std::vector<std::string>{"com.orvane.mail"});

    // Nothing removes a value, which then reads as nothing again.
    restarted->bootDefaults()->setLastRestoreIdentifier(std::nullopt);
    // This key has no default to fall back on, so its removal shows as nullopt and not as an empty
    // string.
    EXPECT_EQ(restarted->bootDefaults()->lastRestoreIdentifier(), std::nullopt);
}

TEST(KSLocalDefaultsTests, AnOrientationOutsideTheKnownOnesReadsAsUnknown) {
    // The KSLocalDefaults made here is a temporary that is gone after this statement, so the group
    // has to work without the object that handed it out.
    auto rotation = std::make_shared<KSLocalDefaults>()->rotationDefaults();
    // These numbers have the right type, so the check for wrong types does not catch them; the
    // getter has to check the range before turning the number into an orientation. Both sides are
    // covered, with -1 below the known values and 5 and 1000 above them.
    for (int stored : {-1, 5, 1000}) {
        shellDomain()->setObjectForKey(stored, "lastLockedOrientation");
        EXPECT_EQ(rotation->lastLockedOrientation(), TKInterfaceOrientation::Unknown) << stored;
    }
}

TEST(KSLocalDefaultsTests, ClearingOperationsRemoveTheirValuesOnly) {
    auto defaults = std::make_shared<KSLocalDefaults>();
    // The same array goes under every key, whatever type the key normally has. Only presence
    // matters in this test, and the later reads use the raw domain, where no getter would reject
    // the type.
    for (const char* key :
         {"legacyIconState", "legacyIconState2", "legacyRecentApplications", "batteryUsageTime",
          "standbyTime", "hasChargedPartially", "badgedForSoftwareUpdate", "didShowIconReorderAlert",
          "recentDisplayItems", "lastOSVersion"}) {
        shellDomain()->setObjectForKey(Value::array({"kept?"}), key);
    }
    // Four groups each clear their own keys. Together they must remove seven of the ten stored
    // above and leave three.
    defaults->iconDefaults()->clearLegacyDefaults();
    defaults->appSwitcherDefaults()->clearLegacyDefaults();
    defaults->usageDefaults()->clearUsageDefaults();
    defaults->softwareUpdateDefaults()->clearLegacyBadgePreference();
    // What is on disk, without the registered defaults.
    SingletonRegistry::resetAll();
    // Registered defaults would blur this check: hasChargedPartially defaults to false, so its raw
    // read could give false instead of null even after the key was removed.
    for (const char* key :
         {"legacyIconState", "legacyIconState2", "legacyRecentApplications", "batteryUsageTime",
          "standbyTime", "hasChargedPartially", "badgedForSoftwareUpdate"}) {
        EXPECT_TRUE(shellDomain()->objectForKey(key).isNull()) << key;
    }
    // One neighbour from each group that keeps something: icons, application switcher and software
    // update. A clearing operation that emptied its whole group would fail here. The usage group
    // has no entry, because all three of its keys are meant to go.
    for (const char* key : {"didShowIconReorderAlert", "recentDisplayItems", "lastOSVersion"}) {
        EXPECT_FALSE(shellDomain()->objectForKey(key).isNull()) << key;
    }
}

// Follows one observation of two keys and one of a single key through a series of writes.
// Notifications are queued, so each step has to run the loop before its counter can be judged.
TEST(KSLocalDefaultsTests, ObserversRunOnTheirQueueOnceForChangesThatComeTogether) {
    auto defaults = std::make_shared<KSLocalDefaults>();
    auto hardware = defaults->hardwareDefaults();
    int runs = 0;
    bool onMainThread = false;
    // One block stands for both keys, which is what makes joined delivery visible: a run for each
    // key would count 2. The returned observation is kept because the end of the test invalidates
    // it.
    auto observation = hardware->observeDefaultsOnQueueWithBlock(
        {"disableHomeButton", "disableHomeButtonDoublePress"}, DispatchQueue::main(), [&] {
            ++runs;
            onMainThread = DispatchQueue::main()->isCurrent();
        });
    int liftRuns = 0;
    // A second observation, in another group, shows that a change reaches only those who watch its
    // key. Its default is true, which the steps on supportLiftToWake below depend on.
    defaults->idleTimerDefaults()->observeDefaultOnQueueWithBlock("supportLiftToWake", DispatchQueue::main(),
                                                                  [&] { ++liftRuns; });

    // Another component (the settings application) changes the domain.
    shellDomain()->setObjectForKey(true, "disableHomeButton");
    shellDomain()->setObjectForKey(true, "disableHomeButtonDoublePress");
    // A key of the same group that neither observation names, so it must not add a run.
    shellDomain()->setObjectForKey(true, "disableProximitySensor");
    // Still zero after three writes: the block is not called from inside the setter but waits for
    // its queue.
    EXPECT_EQ(runs, 0);
    RunLoop::runUntilIdle();
    // Two watched keys changed before the loop ran, and they are reported in a single run.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(liftRuns, 0);

    // Storing the default over an absent key changes nothing a reader sees.
    shellDomain()->setObjectForKey(true, "supportLiftToWake");
    // The loop has to run before the check; otherwise a notification still waiting in the queue
    // would go unnoticed and zero would prove nothing.
    RunLoop::runUntilIdle();
    EXPECT_EQ(liftRuns, 0);
    // Now the value a reader sees goes from true to false, so this write is reported where the
    // previous one was not.
    shellDomain()->setObjectForKey(false, "supportLiftToWake");
    RunLoop::runUntilIdle();
    EXPECT_EQ(liftRuns, 1);

    observation->invalidate();
    hardware->synchronizeDefaults();
    // The key was set to true above, so this is a real change that would have been reported before
    // the invalidation. Writing true again would leave the count at 1 either way and prove
    // nothing.
    shellDomain()->setObjectForKey(false, "disableHomeButton");
    RunLoop::runUntilIdle();
    EXPECT_EQ(runs, 1);
}

TEST(KSLocalDefaultsTests, OnlyBoundDefaultsCanBeObserved) {
    auto hardware = std::make_shared<KSLocalDefaults>()->hardwareDefaults();
    // The key exists, but in the lock screen group. A group accepts only keys bound to itself, so
    // asking the hardware group throws instead of waiting for a change that it would never report.
    EXPECT_THROW(hardware->observeDefaultOnQueueWithBlock("useFoyer", DispatchQueue::main(), [] {}),
                 InternalInconsistencyException);
    // An empty list is refused as well, since such an observation could never fire.
    EXPECT_THROW(hardware->observeDefaultsOnQueueWithBlock({}, DispatchQueue::main(), [] {}),
                 InternalInconsistencyException);
}

TEST(KSLocalDefaultsTests, EachGroupIsMadeOnceEvenFromSeveralThreads) {
    auto defaults = std::make_shared<KSLocalDefaults>();
    // One slot for each thread, so the threads write to separate elements and need no lock of
    // their own.
    std::shared_ptr<KSBootDefaults> seen[4];
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        // No group has been asked for yet, so the threads compete to create it on first use.
        // Capturing slot by reference binds the array element itself, which outlives the loop
        // iteration and the thread.
        threads.emplace_back([&defaults, &slot] { slot = defaults->bootDefaults(); });
    }
    for (auto& thread : threads) {
        // Joining makes each thread's write to its slot visible here before the slots are read. It
        // is also required, because destroying a std::thread that is still joinable ends the
        // program.
        thread.join();
    }
    for (const auto& group : seen) {
        // Pointer comparison: every thread must have received the very object that later calls
        // return, not an equal one made in parallel.
        EXPECT_EQ(group, defaults->bootDefaults());
    }
    // Without this check the loop above would also pass if every call had returned null.
    EXPECT_NE(defaults->bootDefaults(), nullptr);
}

} // namespace
