/*
 * Exercises scene settings and client settings records, the diffs computed between two of them,
 * the inspectors that run blocks for changed fields, and the reading of client settings from a
 * dictionary. Most tests start from one of two filled records, take an immutable copy as the old
 * state, alter a mutable copy, and check which fields the diff reports. Inspector tests collect
 * block names in a local vector, so the order of runs is checked together with their number.
 * Dictionary tests read the test environment's log as well as the record, since a rejected value
 * shows up in both.
 */
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettingsDiff.h"
#include "welkin/WKSSceneSettingsDiff.h"
#include "welkin/WKSSceneSettingsDiffInspector.h"
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"

#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using SettingsField = WKSSceneSettingsField;
using ClientField = WKSSceneClientSettingsField;

// Builds a new object on every call, so two calls with the same identifier give separate pointers
// with the same content. The comparison test below depends on that to tell content equality from
// pointer equality.
std::shared_ptr<WKSDisplay> display(const std::string& identifier) {
    return std::make_shared<WKSDisplay>(WKSDisplayType::Main, identifier, Rect::make(0, 0, 390, 844));
}

// Baseline for the copy and diff tests, whose expectations depend on these exact values. Setting
// level 2 again must count as no change, while level 1, backgrounded false, under lock false and a
// frame 200 wide must each differ from what is set here. Altering a value can turn a table case
// into a no-op.
std::shared_ptr<WKSMutableSceneSettings> filledSettings() {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(Rect::make(0, 0, 390, 844));
    settings->setInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    settings->setLevel(2);
    settings->setBackgrounded(true);
    settings->setOccluded(true);
    settings->addIgnoreOcclusionReason("KSCarIgnoreOcclusionsReason");
    settings->setDisplayIdentity(display("main"));
    settings->setUnderLock(true);
    settings->setDeviceOrientationEventsEnabled(true);
    settings->setCanShowAlerts(true);
    settings->setStatusBarStyleOverridesToSuppress(4);
    return settings;
}

// Client-side baseline. Style 1, level 3, hidden true and the name "Launch" are what later tests
// change or set again. The idle timer and the background style are not set here, because the copy
// test and the application inspector test change them from their defaults.
std::shared_ptr<WKSMutableSceneClientSettings> filledClientSettings() {
    auto settings = std::make_shared<WKSMutableSceneClientSettings>();
    settings->setStatusBarStyle(1);
    settings->setStatusBarHidden(true);
    settings->setStatusBarContextID(77);
    settings->setDefaultPNGName("Launch");
    settings->setDefaultPNGExpirationTime(1e9);
    settings->setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    settings->setProximityDetectionModes(6);
    // The third number is the bottom inset and the fourth the right one, as the dictionary test
    // shows when Bottom 20 and Right 8.5 read back as {0, 0, 20, 8.5}.
    settings->setPrimaryWindowOverlayInsets({0, 0, 20, 0});
    settings->setPreferredLevel(3);
    settings->setPreferredSceneHostIdentifier("com.orvane.kestrine");
    return settings;
}

TEST(WKSceneSettingsTests, CopiesRoundTripAndStayApart) {
    auto settings = filledSettings();
    std::shared_ptr<const WKSSceneSettings> copy = settings->copy();
    // Equality is checked from both sides because the operands have different types, an immutable
    // copy and a mutable original. Equal records must also hash alike, or lookups in hashed
    // containers would miss them.
    EXPECT_TRUE(copy->isEqual(*settings));
    EXPECT_TRUE(settings->isEqual(*copy));
    EXPECT_EQ(copy->hash(), settings->hash());
    // Rules out a copy that is still the mutable type underneath, which a holder could cast back
    // and change.
    EXPECT_FALSE(copy->isKindOf<WKSMutableSceneSettings>());
    EXPECT_TRUE(copy->mutableCopy()->isEqual(*settings));
    EXPECT_TRUE(copy->isIgnoringOcclusions());

    // Changes the original after copying, once through a plain number and once through the
    // collection of reasons. The copy must keep level 2 and its reason, so the two may not share
    // the collection.
    settings->setLevel(5);
    settings->removeIgnoreOcclusionReason("KSCarIgnoreOcclusionsReason");
    EXPECT_EQ(copy->level(), 2);
    EXPECT_TRUE(copy->isIgnoringOcclusions());
    // The baseline has a single ignore reason, so removing it turns the answer to false; the flag
    // follows from the reasons held.
    EXPECT_FALSE(settings->isIgnoringOcclusions());
    EXPECT_FALSE(copy->isEqual(*settings));

    auto clientSettings = filledClientSettings();
    std::shared_ptr<const WKSSceneClientSettings> clientCopy = clientSettings->copy();
    EXPECT_TRUE(clientCopy->isEqual(*clientSettings));
    EXPECT_EQ(clientCopy->hash(), clientSettings->hash());
    EXPECT_FALSE(clientCopy->isKindOf<WKSMutableSceneClientSettings>());
    EXPECT_TRUE(clientCopy->mutableCopy()->isEqual(*clientSettings));
    // One field that the baseline leaves alone is enough to make the client records unequal, and
    // the earlier copy must still read false.
    clientSettings->setIdleTimerDisabled(true);
    EXPECT_FALSE(clientCopy->idleTimerDisabled());
    EXPECT_FALSE(clientCopy->isEqual(*clientSettings));
}

TEST(WKSceneSettingsTests, DisplaysAreComparedByIdentity) {
    auto a = std::make_shared<WKSMutableSceneSettings>();
    a->setDisplayIdentity(display("main"));
    auto b = a->mutableCopy();
    // Same identifier but another object, so this passes when displays are compared by content and
    // fails when they are compared by pointer.
    b->setDisplayIdentity(display("main"));
    EXPECT_TRUE(a->isEqual(*b));
    // Type and frame stay the same and the identifier alone differs, which must be reported as a
    // display identity change and nothing else.
    b->setDisplayIdentity(display("car-1"));
    EXPECT_EQ(WKSSceneSettingsDiff::changedFieldsFromSettingsToSettings(*a, *b),
              std::vector<SettingsField>{SettingsField::DisplayIdentity});
    // A missing display on one side must compare as different from a present one, without the
    // comparison failing on the null.
    b->setDisplayIdentity(nullptr);
    EXPECT_FALSE(a->isEqual(*b));
}

TEST(WKSceneSettingsTests, SettingsDiffListsTheChangedFieldsInFieldOrder) {
    // One row of the table: the change is applied to a mutable copy of the baseline, and fields is
    // the exact list the diff must then report, in field order.
    struct Case {
        const char* name;
        std::function<void(WKSMutableSceneSettings&)> change;
        std::vector<SettingsField> fields;
    };
    const std::vector<Case> cases = {
        {"nothing", [](WKSMutableSceneSettings&) {}, {}},
        {"same value again", [](WKSMutableSceneSettings& s) { s.setLevel(2); }, {}},
        {"frame",
         [](WKSMutableSceneSettings& s) { s.setFrame(Rect::make(0, 0, 200, 844)); },
         {SettingsField::Frame}},
        {"backgrounded, then level",
         [](WKSMutableSceneSettings& s) {
             // Set in the opposite order to the expected list, where Level comes before
             // Backgrounded. A diff that recorded changes as they were made would fail here.
             s.setBackgrounded(false);
             s.setLevel(1);
         },
         {SettingsField::Level, SettingsField::Backgrounded}},
        {"another occlusion reason",
         [](WKSMutableSceneSettings& s) { s.addIgnoreOcclusionReason("camera"); },
         {SettingsField::IgnoreOcclusionReasons}},
        {"under lock and orientation",
         [](WKSMutableSceneSettings& s) {
             // Again reversed: the lock is changed first, yet InterfaceOrientation is expected
             // ahead of UnderLock.
             s.setUnderLock(false);
             s.setInterfaceOrientation(TKInterfaceOrientation::Portrait);
         },
         {SettingsField::InterfaceOrientation, SettingsField::UnderLock}},
    };
    for (const Case& test : cases) {
        // A fresh baseline per case keeps one row's change from leaking into the next.
        std::shared_ptr<const WKSSceneSettings> old = filledSettings()->copy();
        auto updated = old->mutableCopy();
        test.change(*updated);
        auto diff = WKSSceneSettingsDiff::diffFromSettingsToSettings(old, updated);
        // Compares whole vectors, so a missing field, an extra one, a duplicate or a wrong order
        // all fail.
        EXPECT_EQ(diff->changedFields(), test.fields) << test.name;
        EXPECT_EQ(diff->isEmpty(), test.fields.empty()) << test.name;
        for (SettingsField field : test.fields) {
            EXPECT_TRUE(diff->containsField(field)) << test.name;
        }
        // Ties equality to the diff: the records must be equal exactly when no field is expected
        // to change. A field known to one comparison and forgotten in the other is caught here.
        EXPECT_EQ(updated->isEqual(*old), test.fields.empty()) << test.name;
    }
}

// A null record stands for one with default values, on either side of the diff. Against null, a
// record with level 1 and backgrounded true reports those two fields and not the ones left at
// their defaults.
TEST(WKSceneSettingsTests, AnAbsentRecordDiffsAsDefaults) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setLevel(1);
    settings->setBackgrounded(true);
    EXPECT_EQ(WKSSceneSettingsDiff::diffFromSettingsToSettings(nullptr, settings)->changedFields(),
              (std::vector<SettingsField>{SettingsField::Level, SettingsField::Backgrounded}));
    // With both sides null the result is still a diff object, just an empty one, so callers can
    // use it without a null check.
    EXPECT_TRUE(WKSSceneSettingsDiff::diffFromSettingsToSettings(nullptr, nullptr)->isEmpty());

    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setStatusBarHidden(true);
    // Here the new side is the missing one: the hidden flag goes from true back to its default,
    // which counts as a change like the reverse.
    EXPECT_EQ(
        WKSSceneClientSettingsDiff::diffFromSettingsToSettings(clientSettings, nullptr)->changedFields(),
        std::vector<ClientField>{ClientField::StatusBarHidden});
}

TEST(WKSceneSettingsTests, ClientSettingsDiffListsTheChangedFieldsInFieldOrder) {
    std::shared_ptr<const WKSSceneClientSettings> old = filledClientSettings()->copy();
    auto updated = old->mutableCopy();
    // The level is set before the style, but the expected list has StatusBarStyle first and
    // PreferredLevel last.
    updated->setPreferredLevel(4);
    updated->setStatusBarStyle(0);
    // Writes the baseline value, then a different one. The diff compares end states, so two writes
    // to one field yield a single entry.
    updated->setPrimaryWindowOverlayInsets({0, 0, 20, 0});
    updated->setPrimaryWindowOverlayInsets({0, 10, 20, 0});
    // The same name as in the baseline, so writing it must not mark the field as changed.
    updated->setDefaultPNGName("Launch");
    auto diff = WKSSceneClientSettingsDiff::diffFromSettingsToSettings(old, updated);
    EXPECT_EQ(diff->changedFields(),
              (std::vector<ClientField>{ClientField::StatusBarStyle, ClientField::PrimaryWindowOverlayInsets,
                                        ClientField::PreferredLevel}));
    EXPECT_FALSE(diff->containsField(ClientField::DefaultPNGName));
    // The closing bracket in the searched text pins the end of the list: a further field after
    // preferredLevel would break the match.
    EXPECT_NE(
        diff->description().find("changes = statusBarStyle, primaryWindowOverlayInsets, preferredLevel>"),
        std::string::npos)
        << diff->description();
    // Two diffs built separately from the same records are equal by content. The diff of a record
    // with itself is empty, so it must differ from this one.
    EXPECT_TRUE(diff->isEqual(*WKSSceneClientSettingsDiff::diffFromSettingsToSettings(old, updated)));
    EXPECT_FALSE(diff->isEqual(*WKSSceneClientSettingsDiff::diffFromSettingsToSettings(old, old)));
}

TEST(WKSceneSettingsTests, DescriptionsShowWhatWasSet) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    // Each field printed is introduced by a semicolon, so finding none means a fresh record lists
    // no fields at all.
    EXPECT_EQ(settings->description().find(';'), std::string::npos) << settings->description();
    settings->setLevel(2);
    settings->setBackgrounded(true);
    // Added as b, then a, and expected as (a, b): the reasons are printed in sorted order, which
    // keeps the text independent of the order of insertion.
    settings->addIgnoreOcclusionReason("b");
    settings->addIgnoreOcclusionReason("a");
    // The searched text runs from level to the closing bracket, so a default field printed between
    // or after these three would make the test fail.
    EXPECT_NE(
        settings->description().find("; level = 2; backgrounded = YES; ignoreOcclusionReasons = (a, b)>"),
        std::string::npos)
        << settings->description();

    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setStatusBarStyle(1);
    clientSettings->setPreferredSceneHostIdentifier("com.orvane.kestrine");
    EXPECT_NE(clientSettings->description().find(
                  "; statusBarStyle = 1; preferredSceneHostIdentifier = com.orvane.kestrine>"),
              std::string::npos)
        << clientSettings->description();
}

TEST(WKSceneSettingsTests, InspectorRunsTheChangedFieldsBlocksInRegistrationOrder) {
    std::vector<std::string> runs;
    auto context = std::make_shared<WKSMutableSceneSettings>();
    // Makes a block that logs its name and adds a mark if it is handed another context than the
    // expected one, so a wrong context shows up in the comparison of runs. The vector is captured
    // by reference and must outlive the calls; the context is held by shared pointer.
    auto record = [&runs, context](std::string name) {
        return [&runs, context, name](const std::shared_ptr<Object>& given) {
            runs.push_back(name + (given == context ? "" : " (wrong context)"));
        };
    };
    WKSSceneSettingsDiffInspector inspector;
    inspector.observeLevelWithBlock(record("level"));
    inspector.observeBackgroundedWithBlock(record("backgrounded"));
    inspector.observeFrameWithBlock(record("frame"));
    // A second block for the same field must be added beside the first, not replace it.
    inspector.observeLevelWithBlock(record("level again"));
    inspector.observeUnderLockWithBlock(record("underLock"));

    // Built straight from a field list. Occluded has no block and is passed over, while the
    // backgrounded and underLock blocks have no matching field. Frame precedes Level here, yet the
    // runs are level, frame, level again: registration order decides, not the diff's order.
    auto diff = std::make_shared<const WKSSceneSettingsDiff>(
        std::vector<SettingsField>{SettingsField::Frame, SettingsField::Level, SettingsField::Occluded});
    inspector.inspectDiffWithContext(diff, context);
    EXPECT_EQ(runs, (std::vector<std::string>{"level", "frame", "level again"}));

    runs.clear();
    // A null diff is accepted and treated like an empty one: no block runs.
    inspector.inspectDiffWithContext(nullptr, context);
    inspector.inspectDiffWithContext(
        std::make_shared<const WKSSceneSettingsDiff>(std::vector<SettingsField>{}), context);
    EXPECT_TRUE(runs.empty());

    inspector.removeAllObservers();
    inspector.inspectDiffWithContext(diff, context);
    EXPECT_TRUE(runs.empty());
}

TEST(WKSceneSettingsTests, ABlockThatRemovesTheObserversStopsTheOthers) {
    WKSSceneSettingsDiffInspector inspector;
    std::vector<std::string> runs;
    // This block empties the inspector while the inspector is still going through its blocks, so
    // the walk must cope with its list being cleared, including the entry now running.
    inspector.observeFrameWithBlock([&](const std::shared_ptr<Object>&) {
        runs.push_back("frame");
        inspector.removeAllObservers();
    });
    inspector.observeLevelWithBlock([&](const std::shared_ptr<Object>&) { runs.push_back("level"); });
    auto diff = std::make_shared<const WKSSceneSettingsDiff>(
        std::vector<SettingsField>{SettingsField::Frame, SettingsField::Level});
    // The diff contains Level too, but its block was removed before its turn. The second call
    // finds nothing registered, so the two inspections leave a single "frame".
    inspector.inspectDiffWithContext(diff, nullptr);
    inspector.inspectDiffWithContext(diff, nullptr);
    EXPECT_EQ(runs, (std::vector<std::string>{"frame"}));
}

TEST(WKSceneSettingsTests, ABlockRegisteredDuringAnInspectionWaitsForTheNextDiff) {
    WKSSceneSettingsDiffInspector inspector;
    std::vector<std::string> runs;
    bool registered = false;
    inspector.observeFrameWithBlock([&](const std::shared_ptr<Object>&) {
        runs.push_back("frame");
        // The flag limits this to one extra registration, although the block runs in both
        // inspections.
        if (!registered) {
            registered = true;
            inspector.observeFrameWithBlock([&](const std::shared_ptr<Object>&) { runs.push_back("late"); });
        }
    });
    auto diff =
        std::make_shared<const WKSSceneSettingsDiff>(std::vector<SettingsField>{SettingsField::Frame});
    // The first inspection logs "frame" and registers the late block without running it. The
    // second logs "frame" and then "late", since the late block was registered after. Adding a
    // block in mid-walk must therefore neither disturb the walk nor extend it.
    inspector.inspectDiffWithContext(diff, nullptr);
    inspector.inspectDiffWithContext(diff, nullptr);
    EXPECT_EQ(runs, (std::vector<std::string>{"frame", "frame", "late"}));
}

TEST(WKSceneSettingsTests, ApplicationInspectorWatchesApplicationAndSceneFields) {
    std::vector<std::string> runs;
    auto record = [&runs](std::string name) {
        return [&runs, name](const std::shared_ptr<Object>&) { runs.push_back(name); };
    };
    WKTKApplicationSceneClientSettingsDiffInspector inspector;
    inspector.observeIdleTimerDisabledWithBlock(record("idleTimerDisabled"));
    inspector.observePreferredLevelWithBlock(record("preferredLevel"));
    inspector.observeStatusBarContextIDWithBlock(record("statusBarContextID"));
    inspector.observeBackgroundStyleWithBlock(record("backgroundStyle"));

    std::shared_ptr<const WKSSceneClientSettings> old = filledClientSettings()->copy();
    auto updated = old->mutableCopy();
    // Style and level are changed in the opposite order to their blocks' registration, and the
    // hidden flag changes with no block watching it. The idle timer and the context ID keep their
    // values, so their blocks stay silent and the runs are preferredLevel, backgroundStyle.
    updated->setBackgroundStyle(3);
    updated->setPreferredLevel(10);
    updated->setStatusBarHidden(false);
    inspector.inspectDiffWithContext(WKSSceneClientSettingsDiff::diffFromSettingsToSettings(old, updated),
                                     nullptr);
    EXPECT_EQ(runs, (std::vector<std::string>{"preferredLevel", "backgroundStyle"}));
}

TEST(WKSceneSettingsTests, ClientSettingsTakeTheFieldsADictionaryNames) {
    WKSMutableSceneClientSettings settings;
    // Several values sit at a limit: 4294967295 is the largest unsigned 32-bit number and needs a
    // wider literal type, and an infinite expiration time is accepted, unlike an infinite
    // preferred level, which the next test expects to be refused.
    settings.applyDictionary(Value{
        {"StatusBarStyle", 1},
        {"StatusBarHidden", true},
        {"StatusBarContextID", 4294967295LL},
        {"DefaultStatusBarStyle", 2},
        {"DefaultStatusBarHidden", true},
        {"DefaultPNGName", "Launch-Dark"},
        {"DefaultPNGExpirationTime", std::numeric_limits<double>::infinity()},
        {"CompatibilityMode", 2},
        {"DeviceOrientationEventsEnabled", true},
        {"InterfaceOrientation", 3},
        {"SupportedInterfaceOrientations", Value::array({1, 3, 4})},
        {"IdleTimerDisabled", true},
        {"ProximityDetectionModes", 6},
        {"ControlCenterRevealMode", 1},
        {"NotificationCenterRevealMode", 2},
        {"BackgroundStyle", 4},
        {"PrimaryWindowOverlayInsets", Value{{"Bottom", 20}, {"Right", 8.5}}},
        {"PreferredLevel", 2.5},
        {"PreferredSceneHostIdentifier", "com.orvane.kestrine"},
        {"PreferredInterfaceOrientation", 4},
    });
    EXPECT_EQ(settings.statusBarStyle(), 1);
    EXPECT_TRUE(settings.statusBarHidden());
    EXPECT_EQ(settings.statusBarContextID(), 4294967295u);
    EXPECT_EQ(settings.defaultStatusBarStyle(), 2);
    EXPECT_TRUE(settings.defaultStatusBarHidden());
    EXPECT_EQ(settings.defaultPNGName(), "Launch-Dark");
    EXPECT_EQ(settings.defaultPNGExpirationTime(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(settings.compatibilityMode(), 2);
    EXPECT_TRUE(settings.deviceOrientationEventsEnabled());
    EXPECT_EQ(settings.interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    // The array 1, 3, 4 becomes a bit mask. The orientation checks in this test show 3 as
    // LandscapeRight and 4 as LandscapeLeft, which together make up the landscape mask.
    EXPECT_EQ(settings.supportedInterfaceOrientations(),
              TKInterfaceOrientationMaskPortrait | TKInterfaceOrientationMaskLandscape);
    EXPECT_TRUE(settings.idleTimerDisabled());
    EXPECT_EQ(settings.proximityDetectionModes(), 6u);
    EXPECT_EQ(settings.controlCenterRevealMode(), 1);
    EXPECT_EQ(settings.notificationCenterRevealMode(), 2);
    EXPECT_EQ(settings.backgroundStyle(), 4);
    // The dictionary gives Bottom and Right; the sides it leaves out read as zero.
    EXPECT_EQ(settings.primaryWindowOverlayInsets(), (EdgeInsets{0, 0, 20, 8.5}));
    EXPECT_EQ(settings.preferredLevel(), 2.5);
    EXPECT_EQ(settings.preferredSceneHostIdentifier(), "com.orvane.kestrine");
    EXPECT_EQ(settings.preferredInterfaceOrientation(), TKInterfaceOrientation::LandscapeLeft);
    // An empty log shows that all the keys were recognized and no value was refused.
    EXPECT_TRUE(TestEnvironment::logs().recordsInCategory("com.orvane.welkin", "Scene").empty());
}

TEST(WKSceneSettingsTests, BadClientSettingsAreLoggedAndLeftOut) {
    // The key, reason and given text are joined into the exact log line expected for the value.
    struct Case {
        const char* key;
        Value value;
        const char* reason;
        const char* given;
    };
    // Types are matched strictly: 1 is no boolean, true is no integer and 1.5 is not rounded.
    // Ranges are tested just outside their ends, as with 4294967296 and -1. One bad entry spoils a
    // compound value as a whole, so the array 1, 0 is refused despite its valid first element, and
    // so is an insets dictionary with an unknown side.
    const std::vector<Case> cases = {
        {"StatusBarStyle", "dark", "expected an integer", "a string"},
        {"StatusBarStyle", 1.5, "expected an integer", "1.5"},
        {"StatusBarHidden", 1, "expected a boolean", "1"},
        {"StatusBarContextID", 4294967296LL, "expected an integer from 0 to 4294967295", "4294967296"},
        {"StatusBarContextID", -1, "expected an integer from 0 to 4294967295", "-1"},
        {"ProximityDetectionModes", -2, "expected an integer from 0", "-2"},
        {"InterfaceOrientation", 5, "expected an integer from 0 to 4", "5"},
        {"PreferredInterfaceOrientation", true, "expected an integer from 0 to 4", "true"},
        {"SupportedInterfaceOrientations", Value::array({1, 0}),
         "expected an array of interface orientations (integers from 1 to 4)", "an array"},
        {"SupportedInterfaceOrientations", 30,
         "expected an array of interface orientations (integers from 1 to 4)", "30"},
        {"PreferredLevel", std::numeric_limits<double>::infinity(), "expected a finite number", "inf"},
        {"PreferredLevel", "high", "expected a finite number", "a string"},
        {"DefaultPNGExpirationTime", std::numeric_limits<double>::quiet_NaN(), "expected a number", "nan"},
        {"DefaultPNGName", Value::Dictionary(), "expected a string", "a dictionary"},
        {"PrimaryWindowOverlayInsets", Value{{"Bottom", "20"}},
         "expected a dictionary of the finite numbers \"Top\", \"Left\", \"Bottom\" and \"Right\"",
         "a dictionary"},
        {"PrimaryWindowOverlayInsets", Value{{"Middle", 20}},
         "expected a dictionary of the finite numbers \"Top\", \"Left\", \"Bottom\" and \"Right\"",
         "a dictionary"},
    };
    for (const Case& test : cases) {
        // Two cases can share a key and a reason, so lines left over from an earlier one could
        // hide a missing message.
        TestEnvironment::logs().clear();
        WKSMutableSceneClientSettings settings;
        // Pairs the bad value with a valid neighbour, to show that a refusal does not stop the
        // rest of the dictionary from being applied.
        settings.applyDictionary(Value{{test.key, test.value}, {"BackgroundStyle", 7}});
        // For the value 1.5 this gives: Ignoring client setting "StatusBarStyle": expected an
        // integer, got 1.5.
        const std::string line = "Ignoring client setting \"" + std::string(test.key) + "\": " + test.reason +
                                 ", got " + test.given;
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error, line))
            << line << "\nlogged: " << testing::PrintToString(TestEnvironment::logs().messages());
        // Compared with a default record, the valid neighbour is the sole difference, so the
        // refused value left its field untouched.
        EXPECT_EQ(WKSSceneClientSettingsDiff::changedFieldsFromSettingsToSettings(WKSSceneClientSettings(),
                                                                                  settings),
                  std::vector<ClientField>{ClientField::BackgroundStyle})
            << test.key;
    }
}

TEST(WKSceneSettingsTests, UnknownKeysAndOtherValuesAreLoggedAndChangeNothing) {
    WKSMutableSceneClientSettings settings;
    // An empty value counts as nothing to apply and is not worth a log line.
    settings.applyDictionary(Value());
    EXPECT_TRUE(TestEnvironment::logs().messages().empty());

    // A bare string is refused even though its text is a known key.
    settings.applyDictionary("StatusBarStyle");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Ignoring client settings that are not a dictionary: got a string"));

    // Keys are case-sensitive, so the lowercase spelling is unknown. The key with a line break
    // must be logged quoted and escaped, or it would start a log line of its own. The correctly
    // spelled key in the same dictionary still applies, leaving style 2 and not 1.
    settings.applyDictionary(
        Value{{"statusBarStyle", 1}, {"Style\nFault: forged", 1}, {"StatusBarStyle", 2}});
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error,
                                                        "Ignoring unknown client setting statusBarStyle"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Ignoring unknown client setting \"Style\\nFault: forged\""));
    EXPECT_EQ(settings.statusBarStyle(), 2);
}

} // namespace
