/*
 * Checks when observers handed to the IfPrototyping calls of a settings object start and stop
 * hearing changes. Some tests post the prototyping notification by hand with chosen user
 * information; another flips the real switches and runs the loop so that the controller follows.
 * The recording observers append whatever they hear, so a test can compare the exact list with the
 * assignments it made.
 */
#include "base/KSShellServices.h"
#include "settings/KSAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"
#include "settings/tests/KSSettingsTesting.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKSettingsKeyPathObserver.h"

#include <gtest/gtest.h>

namespace {

// Keeps key paths in the order heard, repeats included, so comparing with a one-element list also
// catches an observer registered twice.
class RecordingKeyPathObserver final : public TKSettingsKeyPathObserver {
public:
    void settingsChangedValueForKeyPath(const std::shared_ptr<TKSettings>&,
                                        const std::string& keyPath) override {
        keyPaths.push_back(keyPath);
    }

    std::vector<std::string> keyPaths;
};

// The callers assign a setting right after this returns, without running the loop, so they count
// on the notification being handled inside the call.
void postPrototypingChange(Value userInfo) {
    NotificationCenter::defaultCenter()->post(std::string(KSPrototypeSettingsAreAllowedChangeNotification),
                                              nullptr, std::move(userInfo));
}

Value prototypingChange(bool oldValue, bool newValue) {
    return Value{{std::string(KSPrototypeController::kOldSettingValueKey), Value(oldValue)},
                 {std::string(KSPrototypeController::kNewSettingValueKey), Value(newValue)}};
}

// Each row posts one user information and then changes windowAlpha; the change is heard only if
// the post registered the waiting observer. That takes both values, both numeric and different: 0
// to 1 counts like false to true, while true to true does not.
TEST(KSUISettings, OnlyAChangeBetweenTwoBooleanNumbersMovesTheManagedObservers) {
    const std::string oldKey(KSPrototypeController::kOldSettingValueKey);
    const std::string newKey(KSPrototypeController::kNewSettingValueKey);
    struct Case {
        const char* name;
        Value userInfo;
        bool registers;
    };
    const std::vector<Case> cases{
        {"no user information", Value(), false},
        {"no new value", Value{{oldKey, Value(false)}}, false},
        {"no old value", Value{{newKey, Value(true)}}, false},
        {"a value that is not a number", Value{{oldKey, Value("NO")}, {newKey, Value(true)}}, false},
        {"equal values", Value{{oldKey, Value(true)}, {newKey, Value(true)}}, false},
        {"off to on", Value{{oldKey, Value(false)}, {newKey, Value(true)}}, true},
        {"off to on as integers", Value{{oldKey, Value(0)}, {newKey, Value(1)}}, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Made anew for each row, so that a registration caused by one case cannot show up in the
        // next.
        auto settings = KSPrototypeControllerSettings::withDefaultValues();
        auto observer = std::make_shared<RecordingKeyObserver>();
        settings->addKeyObserverIfPrototyping(observer);

        postPrototypingChange(testCase.userInfo);
        settings->windowAlpha = 0.5;

        EXPECT_EQ(observer->keys,
                  testCase.registers ? std::vector<std::string>{"windowAlpha"} : std::vector<std::string>{});
    }
}

TEST(KSUISettings, ObserversAddedWhilePrototypingIsOffHearOnlyObjectsWhoseDefaultsReachTheBase) {
    // Must come before the controller is fetched, because the internal-install switch is read only
    // while the controller is being made.
    setPrototypingSwitches(true, false);
    auto controller = KSShellServices::current().settings().prototypeController();
    ASSERT_FALSE(controller->isPrototypingEnabled());
    const auto reachesBase = controller->rootSettings()->prototypeControllerSettings();
    const auto stopsBefore = KSAnimationSettings::withDefaultValues();
    auto reachingObserver = std::make_shared<RecordingKeyObserver>();
    auto stoppedObserver = std::make_shared<RecordingKeyObserver>();
    auto keyPathObserver = std::make_shared<RecordingKeyPathObserver>();
    reachesBase->addKeyObserverIfPrototyping(reachingObserver);
    reachesBase->addKeyPathObserverIfPrototyping(keyPathObserver);
    stopsBefore->addKeyObserverIfPrototyping(stoppedObserver);

    // These first assignments happen while prototyping is off and must leave no trace. They are
    // not replayed later either: the lists below hold one entry, from 0.75, and none from 0.5.
    reachesBase->windowAlpha = 0.5;
    stopsBefore->duration = 1.0;
    EXPECT_TRUE(reachingObserver->keys.empty());
    EXPECT_TRUE(keyPathObserver->keyPaths.empty());

    setPrototypingSwitches(true, true);
    // The controller learns of the changed preference through the run loop; without this the next
    // assertion would look at the old state.
    RunLoop::runUntilIdle();
    ASSERT_TRUE(controller->isPrototypingEnabled());
    reachesBase->windowAlpha = 0.75;
    stopsBefore->duration = 2.0;

    EXPECT_EQ(reachingObserver->keys, std::vector<std::string>{"windowAlpha"});
    EXPECT_EQ(keyPathObserver->keyPaths, std::vector<std::string>{"windowAlpha"});
    EXPECT_TRUE(stoppedObserver->keys.empty());

    // Switching off has to unregister again: after 1.0 is assigned the list still holds only the
    // entry from 0.75.
    setPrototypingSwitches(true, false);
    RunLoop::runUntilIdle();
    reachesBase->windowAlpha = 1.0;
    EXPECT_EQ(reachingObserver->keys, std::vector<std::string>{"windowAlpha"});
}

TEST(KSUISettings, ARemovedObserverIsNotRegisteredByALaterChange) {
    auto settings = KSPrototypeControllerSettings::withDefaultValues();
    auto removed = std::make_shared<RecordingKeyObserver>();
    auto kept = std::make_shared<RecordingKeyObserver>();
    settings->addKeyObserverIfPrototyping(removed);
    settings->addKeyObserverIfPrototyping(kept);

    // Removed while still waiting, before any change has registered it. The kept observer proves
    // that the post itself worked, so the silence of the other comes from the removal.
    settings->removeKeyObserver(removed.get());
    postPrototypingChange(prototypingChange(false, true));
    settings->windowAlpha = 0.5;

    EXPECT_TRUE(removed->keys.empty());
    EXPECT_EQ(kept->keys, std::vector<std::string>{"windowAlpha"});
}

TEST(KSUISettings, AnObserverThatWentAwayDropsOutOfTheManagedSet) {
    auto settings = KSPrototypeControllerSettings::withDefaultValues();
    auto observer = std::make_shared<RecordingKeyObserver>();
    settings->addKeyObserverIfPrototyping(observer);
    // Drops the test's only reference. The change is then posted in both directions, so that
    // registering and unregistering both meet the observer that is gone.
    observer.reset();

    postPrototypingChange(prototypingChange(false, true));
    settings->windowAlpha = 0.5;
    postPrototypingChange(prototypingChange(true, false));

    EXPECT_DOUBLE_EQ(settings->windowAlpha(), 0.5);
}

TEST(KSUISettings, TheManagedObserversNeverReachAnArchive) {
    auto settings = KSPrototypeControllerSettings::withDefaultValues();
    settings->addKeyObserverIfPrototyping(std::make_shared<RecordingKeyObserver>());
    settings->addKeyPathObserverIfPrototyping(std::make_shared<RecordingKeyPathObserver>());

    const Value archive = settings->archiveDictionary();
    EXPECT_FALSE(archive.contains("_managedkeyObservers"));
    EXPECT_FALSE(archive.contains("_managedKeyPathObservers"));

    // Entries under the bookkeeping names, here an array and a string, must neither fail the
    // restore nor keep windowAlpha from being read.
    EXPECT_TRUE(settings->restoreFromArchiveDictionary(Value{{"_managedkeyObservers", Value::array({1})},
                                                             {"_managedKeyPathObservers", Value("x")},
                                                             {"windowAlpha", Value(0.5)}}));
    EXPECT_DOUBLE_EQ(settings->windowAlpha(), 0.5);
    // An equal count shows that the restore did not bring the two foreign entries into the next
    // archive.
    EXPECT_EQ(settings->archiveDictionary().count(), archive.count());
}

} // namespace
