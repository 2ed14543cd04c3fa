/*
 * Checks what an application record derives from a bundle's info dictionary, entitlements, SDK
 * version and store metadata, along two routes. One fixture loads bundle folders into the
 * simulated device and asks the shared library for their records. The other writes profiles in the
 * test, puts each on a device of its own and parses it in a separate library. Both give the
 * library KSApplicationInfo's factory, so that its records can be cast to that class. Many tests
 * are tables of cases run through one loop, and some also look in the logs for values that were
 * ignored or missing.
 */
#include "applications/KSApplicationInfo.h"
#include "testsupport/KSTestAfresh.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct KSApplicationInfoTestsIcon final : Object {};
// Registered at namespace scope, so the name is known before any test runs.
// IconClassesAreTheProgramsClassesByName relies on that when it looks the class up by this string.
SWPluginClassRegistrar<KSApplicationInfoTestsIcon> iconRegistrar("KSApplicationInfoTestsIcon");

constexpr std::string_view kTrellisCapability = "trellis-side-app";

std::string fixturePath() {
    return TestEnvironment::sourceDirectory() + "/Kestrine/applications/tests/fixtures/bundles";
}

// The fixture bundles, read by the simulated device and made into records by
// the shared library.
class KSApplicationInfoFixtureTests : public ::testing::Test {
protected:
    // An empty result from loadProfile means success; anything else ends the test here. The
    // factory must be set before info() is called, because a record made by another factory would
    // fail the cast there.
    void SetUp() override {
        ASSERT_EQ(SimulatedDevice::sharedInstance()->loadProfile(fixturePath()), std::nullopt);
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    }

    // The cast gives null both for a bundle that is not installed and for a record of another
    // class. ASSERT_NE cannot be used in a function that returns a value, so the failure is noted
    // and the null still goes to the caller.
    static std::shared_ptr<KSApplicationInfo> info(std::string_view bundleIdentifier) {
        auto record = std::dynamic_pointer_cast<KSApplicationInfo>(
            WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(
                bundleIdentifier));
        EXPECT_NE(record, nullptr) << bundleIdentifier;
        return record;
    }
};

TEST_F(KSApplicationInfoFixtureTests, KindsDecideRemovalVisibilityAndTags) {
    using U = KSApplicationUninstallCapability;
    using V = KSApplicationVisibilityOverride;
    struct Case {
        std::string bundleIdentifier;
        bool system;
        bool internal;
        bool maker;
        U uninstall;
        V visibility;
        std::vector<std::string> tags;
    };
    // Tags derived from the kind of application come before the bundle's own, as in
    // "KSInternalAppTag", "beta". Of the two system applications that are not internal, the one
    // that cannot be removed gets KSNonDefaultSystemAppTag and the removable one gets no derived
    // tag.
    const std::vector<Case> cases = {
        {"com.orvane.toolbox", true, true, true, U::NotRemovable, V::None, {"KSInternalAppTag", "beta"}},
        {"com.orvane.notes", true, false, true, U::RemovableSystemApplication, V::None, {"beta"}},
        {"com.orvane.compass", true, false, true, U::NotRemovable, V::None, {"KSNonDefaultSystemAppTag"}},
        // The maker's prefix alone makes no application the maker's own.
        {"com.orvane.sideloaded", false, false, false, U::Removable, V::None, {}},
        {"com.example.caller", false, false, false, U::Removable, V::None, {}},
        {"com.example.hideaway", false, false, false, U::Removable, V::HiddenByDefault, {}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<KSApplicationInfo> record = info(c.bundleIdentifier);
        // The lines below dereference the record, so a missing bundle ends the whole table here,
        // not just its own row.
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->isSystemApplication(), c.system) << c.bundleIdentifier;
        EXPECT_EQ(record->isInternalApplication(), c.internal) << c.bundleIdentifier;
        EXPECT_EQ(record->isOrvaneApplication(), c.maker) << c.bundleIdentifier;
        EXPECT_EQ(record->uninstallCapability(), c.uninstall) << c.bundleIdentifier;
        EXPECT_EQ(record->visibilityOverride(), c.visibility) << c.bundleIdentifier;
        EXPECT_EQ(record->tags(), c.tags) << c.bundleIdentifier;
    }
    // A number among the string tags is logged and left out, and the remaining tags are kept. None
    // of the lists expected above contains a 5.
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage(LogLevel::Default, "Ignoring non-string KSAppTags key: 5"));
}

TEST_F(KSApplicationInfoFixtureTests, SystemOnlyKeysAreReadForSystemApplicationsOnly) {
    std::shared_ptr<KSApplicationInfo> toolbox = info("com.orvane.toolbox");
    EXPECT_EQ(toolbox->iconMasqueradeIdentifier(), "com.orvane.toolbox.masked");
    EXPECT_TRUE(toolbox->prefersSavedSnapshots());
    EXPECT_TRUE(toolbox->alwaysLaunchesSuspended());
    EXPECT_TRUE(toolbox->requiresPasscodeIfLaunchedBeforeFirstUnlock());
    EXPECT_EQ(toolbox->domainsToPreheat(), Value::array({"com.orvane.toolbox.cache"}));
    EXPECT_TRUE(toolbox->isLaunchableDuringSetup());

    // This bundle has the maker's prefix but is not a system application, so the answers below
    // turn on the kind of application and not on its identifier.
    std::shared_ptr<KSApplicationInfo> sideloaded = info("com.orvane.sideloaded");
    EXPECT_EQ(sideloaded->iconMasqueradeIdentifier(), std::nullopt);
    EXPECT_FALSE(sideloaded->alwaysLaunchesSuspended());
    EXPECT_FALSE(sideloaded->isLaunchableDuringSetup());
    // A masquerade identifier of the wrong kind is no identifier.
    EXPECT_EQ(info("com.orvane.compass")->iconMasqueradeIdentifier(), std::nullopt);
}

TEST_F(KSApplicationInfoFixtureTests, BackgroundStylesAreTheirsOnlyWhenEntitledOrSystem) {
    // forRequestedFive is the record's answer when style 5 is asked for: either 5 is let through
    // or the request comes back as 0.
    struct Case {
        std::string bundleIdentifier;
        std::int64_t defaultStyle;
        std::int64_t forRequestedFive;
        std::uint32_t ignoredOverrides;
    };
    // The first two bundles are system applications and get 5 when they ask for 5. The last two
    // are not, and get 0 for the request and for the default alike. 4 | 64 is a mask of two flags,
    // 68 in all.
    const std::vector<Case> cases = {
        {"com.orvane.notes", 3, 5, 4 | 64},
        {"com.orvane.compass", 1, 5, 0},
        {"com.orvane.sideloaded", 0, 0, 0},
        {"com.example.caller", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<KSApplicationInfo> record = info(c.bundleIdentifier);
        EXPECT_EQ(record->defaultBackgroundStyle(), c.defaultStyle) << c.bundleIdentifier;
        EXPECT_EQ(record->backgroundStyleForRequestedBackgroundStyle(5), c.forRequestedFive)
            << c.bundleIdentifier;
        EXPECT_EQ(record->ignoredStatusBarStyleOverrides(), c.ignoredOverrides) << c.bundleIdentifier;
    }
}

TEST_F(KSApplicationInfoFixtureTests, CallingClassWhitePointAndNetworkUsage) {
    using C = KSApplicationVoipClass;
    struct Case {
        std::string bundleIdentifier;
        C voip;
        std::int64_t whitePoint;
        std::uint32_t network;
    };
    // Caller and arcade place the boundary between the two calling classes after SDK 9.3 and no
    // later than 10.0. Network usage is a mask too, so caller's value holds two flags at once.
    const std::vector<Case> cases = {
        {"com.example.caller", C::Legacy, 0, 1 | KSApplicationNetworkUsagePersistentWiFi}, // built for 9.3
        {"com.example.arcade", C::Current, 0, 0},                                          // built for 10.0
        {"com.example.nameless", C::Legacy, 0, 0}, // the legacy entitlement
        {"com.orvane.notes", C::None, 1, 0},       // white point under the older key
        {"com.orvane.toolbox", C::None, 4, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<KSApplicationInfo> record = info(c.bundleIdentifier);
        EXPECT_EQ(record->voipClass(), c.voip) << c.bundleIdentifier;
        EXPECT_EQ(record->whitePointAdaptivityStyle(), c.whitePoint) << c.bundleIdentifier;
        EXPECT_EQ(record->networkUsageTypes(), c.network) << c.bundleIdentifier;
    }
}

TEST_F(KSApplicationInfoFixtureTests, StoreMetadataAndCloudEntitlements) {
    // Arcade is the positive case for all four flags, which shows that the false answers in the
    // loop below come from the other bundles' data.
    std::shared_ptr<KSApplicationInfo> arcade = info("com.example.arcade");
    EXPECT_TRUE(arcade->isPlayhallEnabled());
    EXPECT_TRUE(arcade->wasPlayhallEverEnabled());
    EXPECT_TRUE(arcade->isCloudDatabaseEnabled());
    EXPECT_TRUE(arcade->isCloudDocumentsEnabled());

    // Unreadable metadata and values of the wrong kind leave the flags off.
    for (std::string_view bundleIdentifier :
         {"com.example.hideaway", "com.example.nameless", "com.example.caller"}) {
        std::shared_ptr<KSApplicationInfo> record = info(bundleIdentifier);
        EXPECT_FALSE(record->isPlayhallEnabled()) << bundleIdentifier;
        EXPECT_FALSE(record->wasPlayhallEverEnabled()) << bundleIdentifier;
        EXPECT_FALSE(record->isCloudDatabaseEnabled()) << bundleIdentifier;
        EXPECT_FALSE(record->isCloudDocumentsEnabled()) << bundleIdentifier;
    }
    // Two store flags are asked of this bundle, yet one message is expected: reading the metadata
    // again for each question would log it more than once.
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("Ignoring unreadable store metadata of com.example.hideaway")
                  .size(),
              1u);
}

TEST_F(KSApplicationInfoFixtureTests, NamesComeFromTheLibraryOrTheBundleFolder) {
    // With no car name of its own, the record gives its display name for the car as well.
    EXPECT_EQ(info("com.orvane.notes")->displayName(), "Notes");
    EXPECT_EQ(info("com.orvane.notes")->carDisplayName(), "Notes");
    // The localized entry wins over the bundle's own.
    EXPECT_EQ(info("com.example.caller")->carDisplayName(), "Caller (car)");

    // The fallback name looks just like the bundle identifier here.
    // ABundleFolderLosesOnlyItsFinalAppExtension tells the two apart and shows that the folder
    // supplies the name.
    std::shared_ptr<KSApplicationInfo> nameless = info("com.example.nameless");
    EXPECT_EQ(nameless->displayName(), "com.example.nameless");
    EXPECT_EQ(nameless->carDisplayName(), "com.example.nameless");
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Can't get localized named for '" +
                                                        nameless->description() +
                                                        "'; bundle path: " + nameless->bundlePath()));
}

TEST_F(KSApplicationInfoFixtureTests, BundleValuesOfTheirStatedKindsOnly) {
    std::shared_ptr<KSApplicationInfo> arcade = info("com.example.arcade");
    EXPECT_TRUE(arcade->isWatchApp());
    EXPECT_TRUE(arcade->requiresHiDPI());
    EXPECT_TRUE(arcade->disablesScreenJail());
    EXPECT_TRUE(arcade->isAppSuspendingUnsupported());
    EXPECT_TRUE(arcade->disablesClassicMode());       // present, whatever its value
    EXPECT_TRUE(arcade->hasViewServiceEntitlement()); // present, whatever its value
    // Null means that there is no usable value. Hideaway, checked at the end of this test, has a
    // dictionary for the same question.
    EXPECT_TRUE(arcade->searchDomainLaunchInfo().isNull());
    EXPECT_EQ(arcade->customQuesaIconInfo(), Value({{"Small", "arcade-29"}}));
    EXPECT_EQ(arcade->launchImageInfo(), Value::array({Value({{"Name", "Default"}})}));
    // The inbox path is built from the data container's path and ends with a slash, which a caller
    // that appends a file name can count on.
    EXPECT_EQ(arcade->documentInboxURL(), arcade->dataContainerPath() + "/Documents/Inbox/");
    EXPECT_FALSE(arcade->usesVistage());
    EXPECT_TRUE(arcade->isRegaloLinked());

    std::shared_ptr<KSApplicationInfo> caller = info("com.example.caller");
    EXPECT_TRUE(caller->requiresHiDPI());
    EXPECT_EQ(caller->urlTypes(), Value::array({Value({{"URLSchemes", Value::array({"caller"})}})}));
    // The items keep their order. The outer parentheses are needed because the preprocessor would
    // otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(caller->staticApplicationShortcutItems(),
              (Value::Array{Value({{"TKApplicationShortcutItemType", "dial"}}),
                            Value({{"TKApplicationShortcutItemType", "redial"}})}));
    EXPECT_EQ(caller->dynamicApplicationShortcutItemsVersion(), 3u);
    EXPECT_EQ(caller->applicationShortcutWidgetBundleIdentifier(), "com.example.caller.widget");
    EXPECT_TRUE(caller->isRegaloLinked());
    EXPECT_FALSE(caller->isStatusBarLegacy());
    EXPECT_TRUE(caller->tags().empty());

    // Compass, built for 6.1, has the legacy status bar and is not Regalo-linked. Caller, built
    // for 9.3, is the opposite on both counts, so both changes lie after 6.1 and no later than
    // 9.3.
    std::shared_ptr<KSApplicationInfo> compass = info("com.orvane.compass");
    EXPECT_TRUE(compass->isStatusBarLegacy()); // built for 6.1
    EXPECT_FALSE(compass->isRegaloLinked());
    EXPECT_TRUE(compass->usesVistage());
    EXPECT_EQ(compass->launchInterfaceFileName(), "Launch");
    EXPECT_TRUE(compass->wantsLaunchWithoutPNG());
    // A class name that nobody registered gives a null icon class and a log message, and the rest
    // of the record stays usable.
    EXPECT_EQ(compass->iconClass(), nullptr);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "Unable to locate class for KSIconClass key KSNoSuchIconClass for com.orvane.compass"));

    std::shared_ptr<KSApplicationInfo> notes = info("com.orvane.notes");
    EXPECT_TRUE(notes->behavesAsCaller());
    EXPECT_TRUE(notes->systemAppSupportsLocalNotifications());
    EXPECT_FALSE(notes->requiresHiDPI());
    // Without shortcut items the answer is an empty array, not null, so it can be looped over
    // without a check.
    EXPECT_EQ(notes->staticApplicationShortcutItems(), Value::Array{});
    EXPECT_TRUE(info("com.example.hideaway")->searchDomainLaunchInfo().isDictionary());
}

// Records made from profiles written here, each parsed by a library of its own.
class KSApplicationInfoProfileTests : public ::testing::Test {
protected:
    // Parses `application` on `device`, as in a program that starts on that
    // device (the platform controller and the shell's defaults are read once
    // per start); with `restart` false, in the process that is running.
    static std::shared_ptr<KSApplicationInfo> parse(ApplicationProfile application, DeviceProfile device = {},
                                                    bool restart = true) {
        // The factory is set after the fresh start, not before it. With restart false nothing is
        // set here, so such a call relies on an earlier parse in the same test, and values read
        // once per start keep their old answers.
        if (restart) {
            KSTestStartAfresh();
            WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        }
        // The profile is a copy, so filling in the identifier does not change the caller's own.
        if (application.bundleIdentifier.empty()) {
            application.bundleIdentifier = "com.example.sample";
        }
        // The identifier is written into the dictionary too, so that it and the profile's field
        // agree. An identifier already in the dictionary is overwritten.
        application.infoDictionary.set(std::string(ApplicationProfile::kBundleIdentifierKey),
                                       application.bundleIdentifier);
        // Replaces whatever applications the device profile had, so the library holds exactly the
        // one under test.
        device.applications = {application};
        // The simulated device takes on the profile before anything is parsed, because answers
        // such as supportedTypes and wantsFullScreen depend on the device as well as on the
        // bundle.
        SimulatedDevice::sharedInstance()->setProfile(device);
        return std::dynamic_pointer_cast<KSApplicationInfo>(
            WKApplicationLibrary::withDeviceApplications(device)->installedApplicationWithBundleIdentifier(
                application.bundleIdentifier));
    }

    // The type, entitlements and identifier keep the profile's defaults. Tests that need others
    // set them on the result before calling parse.
    static ApplicationProfile application(Value info, std::string sdkVersion = "17.0") {
        ApplicationProfile profile;
        profile.infoDictionary = std::move(info);
        profile.sdkVersion = std::move(sdkVersion);
        return profile;
    }

    // Device class 2 is what makes this a tablet; a DeviceProfile left at its defaults is treated
    // as a phone in these tests. The flag decides only whether the side-by-side capability is
    // present.
    static DeviceProfile tablet(bool trellis) {
        DeviceProfile device;
        device.deviceClass = 2;
        device.capabilities = Value({{std::string(kTrellisCapability), trellis}});
        return device;
    }
};

TEST_F(KSApplicationInfoProfileTests, SupportedTypesFollowTheDeviceFamilyOnTabletsOnly) {
    struct Case {
        Value info;
        std::uint32_t onTablet;
    };
    // The result is a mask: families 1 and 2 together give 1 | 2 = 3. Numbers may be written as
    // strings, and an unknown entry in a list is dropped, so {"2", 7} gives 2. An empty list gives
    // 0, while a single unknown value, a dictionary or no key at all falls back to 1. DeviceFamily
    // takes precedence over ProductType.
    const std::vector<Case> cases = {
        {Value({{"TKDeviceFamily", Value::array({1, 2})}}), 3},
        {Value({{"TKDeviceFamily", Value::array({"2", 7})}}), 2},
        {Value({{"TKDeviceFamily", Value::array({})}}), 0},
        {Value({{"TKDeviceFamily", 2}}), 2},
        {Value({{"TKDeviceFamily", "1"}}), 1},
        {Value({{"TKDeviceFamily", 5}}), 1},
        {Value({{"TKDeviceFamily", Value({{"2", true}})}}), 1},
        {Value({{"DeviceFamily", 2}, {"ProductType", 1}}), 2},
        {Value({{"ProductType", "2"}}), 2},
        {Value(Value::Dictionary{}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(application(c.info), tablet(false))->supportedTypes(), c.onTablet)
            << c.info.description();
        // On the default device the same dictionaries all give the phone type, including the rows
        // that yield 0 or 2 on a tablet.
        EXPECT_EQ(parse(application(c.info))->supportedTypes(), KSApplicationTypePhone)
            << c.info.description();
    }
}

TEST_F(KSApplicationInfoProfileTests, FullScreenUnlessAModernStoryboardApplicationRotatesFreelyBesideOthers) {
    const Value allOrientations = Value::array({1, 2, 3, 4});
    const Value tabletFamily = Value::array({1, 2});
    struct Case {
        std::string name;
        Value info;
        std::string sdkVersion;
        DeviceProfile device;
        bool wantsFullScreen;
    };
    // "adopts" meets every condition and is the only row that leaves full screen. The other rows
    // each break one condition: the SDK version, the bundle's own request, the storyboard, the
    // fourth orientation, the tablet family or the device's capability. "asks" also names its
    // storyboards under the other key, so its full screen answer rests on TKRequiresFullScreen
    // only if that key counts as a storyboard.
    const std::vector<Case> cases = {
        {"adopts",
         Value({{"TKDeviceFamily", tabletFamily},
                {"TKLaunchStoryboardName", "Launch"},
                {"SupportedInterfaceOrientations", allOrientations}}),
         "17.0", tablet(true), false},
        {"old SDK",
         Value({{"TKDeviceFamily", tabletFamily},
                {"TKLaunchStoryboardName", "Launch"},
                {"SupportedInterfaceOrientations", allOrientations}}),
         "8.0", tablet(true), true},
        {"asks",
         Value({{"TKDeviceFamily", tabletFamily},
                {"TKLaunchStoryboards", Value::array({})},
                {"SupportedInterfaceOrientations", allOrientations},
                {"TKRequiresFullScreen", true}}),
         "17.0", tablet(true), true},
        {"no storyboard",
         Value({{"TKDeviceFamily", tabletFamily}, {"SupportedInterfaceOrientations", allOrientations}}),
         "17.0", tablet(true), true},
        {"three orientations",
         Value({{"TKDeviceFamily", tabletFamily},
                {"TKLaunchStoryboardName", "Launch"},
                {"SupportedInterfaceOrientations", Value::array({1, 3, 4})}}),
         "17.0", tablet(true), true},
        {"phone family",
         Value({{"TKLaunchStoryboardName", "Launch"}, {"SupportedInterfaceOrientations", allOrientations}}),
         "17.0", tablet(true), true},
        {"no side-by-side",
         Value({{"TKDeviceFamily", tabletFamily},
                {"TKLaunchStoryboardName", "Launch"},
                {"SupportedInterfaceOrientations", allOrientations}}),
         "17.0", tablet(false), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(application(c.info, c.sdkVersion), c.device)->wantsFullScreen(), c.wantsFullScreen)
            << c.name;
    }
}

TEST_F(KSApplicationInfoProfileTests, ForcedAdoptionTakesTabletApplicationsOutOfFullScreen) {
    // Written before parse, whose fresh start reads it. SDK 8.0 without a storyboard would
    // normally mean full screen, so the false below can come only from the forced adoption.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "forcesTrellisAdoption");
    EXPECT_FALSE(parse(application(Value({{"TKDeviceFamily", Value::array({1, 2})}}), "8.0"), tablet(true))
                     ->wantsFullScreen());
    // The answer is read once; a later change waits for the next start.
    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(false, "forcesTrellisAdoption");
    // Restart is false, so the value read at the last start still holds although the default has
    // changed. This bundle has no storyboard and would otherwise be full screen.
    EXPECT_FALSE(parse(application(Value({{"TKDeviceFamily", 2}})), tablet(true), false)->wantsFullScreen());
    // Forcing is still in effect here, but it reaches only applications that support the tablet
    // family; one that lists family 1 alone stays full screen.
    EXPECT_TRUE(parse(application(Value({{"TKDeviceFamily", 1}})), tablet(true), false)->wantsFullScreen());
    // This call starts afresh and reads the false written above, so the ordinary rules apply
    // again.
    EXPECT_TRUE(parse(application(Value({{"TKDeviceFamily", 2}}), "8.0"), tablet(true))->wantsFullScreen());
}

TEST_F(KSApplicationInfoProfileTests, TabletsGiveOtherApplicationsTheOpaqueStatusBar) {
    struct Case {
        int type;
        bool tablet;
        std::int64_t declared;
        std::int64_t style;
    };
    // Only the first row changes its style: declared 1 becomes 2 for type 2 on a tablet. The same
    // style stays 1 on the default device or for type 1, and the declared styles 0 and 3 pass
    // through even on a tablet.
    const std::vector<Case> cases = {
        {2, true, 1, 2}, {2, false, 1, 1}, {1, true, 1, 1}, {2, true, 0, 0}, {2, true, 3, 3},
    };
    for (const Case& c : cases) {
        ApplicationProfile profile = application(Value({{"TKStatusBarStyle", c.declared}}));
        profile.type = c.type;
        EXPECT_EQ(parse(profile, c.tablet ? tablet(false) : DeviceProfile{})->defaultStatusBarStyle(),
                  c.style)
            << c.type << " " << c.tablet << " " << c.declared;
    }
}

TEST_F(KSApplicationInfoProfileTests, VisibilityOverridesNeedAnEntitlementOrASpecialInstall) {
    using V = KSApplicationVisibilityOverride;
    struct Case {
        bool internalInstall;
        Value entitlement;
        bool setByApp;
        bool defaultVisible;
        V visibility;
    };
    // Three conditions work together. The application must set the preference itself, and it needs
    // either an entitlement that is true or an internal install; only then does defaultVisible
    // choose between visible and hidden. An entitlement of false counts the same as none.
    const std::vector<Case> cases = {
        {false, Value(), true, true, V::None},
        {false, Value(false), true, true, V::None},
        {false, Value(true), true, true, V::VisibleByDefault},
        {false, Value(true), true, false, V::HiddenByDefault},
        {false, Value(true), false, true, V::None},
        {true, Value(), true, false, V::HiddenByDefault},
    };
    for (const Case& c : cases) {
        ApplicationProfile profile =
            application(Value({{"KSIconVisibilitySetByAppPreference", c.setByApp},
                               {"KSIconVisibilityDefaultVisible", c.defaultVisible}}));
        // A null entitlement leaves the key out altogether, so the first row tests a missing
        // entitlement and the second one that is present but false.
        if (!c.entitlement.isNull()) {
            profile.entitlements = Value({{"com.orvane.kestrine.allowIconVisibilityChanges", c.entitlement}});
        }
        DeviceProfile device;
        device.internalInstall = c.internalInstall;
        EXPECT_EQ(parse(profile, device)->visibilityOverride(), c.visibility)
            << c.internalInstall << " " << c.entitlement.description() << " " << c.setByApp;
    }
}

TEST_F(KSApplicationInfoProfileTests, IconClassesAreTheProgramsClassesByName) {
    std::shared_ptr<KSApplicationInfo> record =
        parse(application(Value({{"KSIconClass", "KSApplicationInfoTestsIcon"}})));
    // Checked first because name() is called through the pointer, and an unregistered name would
    // give null.
    ASSERT_NE(record->iconClass(), nullptr);
    EXPECT_EQ(record->iconClass()->name(), "KSApplicationInfoTestsIcon");
}

TEST_F(KSApplicationInfoProfileTests, ABundleFolderLosesOnlyItsFinalAppExtension) {
    ApplicationProfile profile = application(Value(Value::Dictionary{}));
    // One ".app" is removed from the end, so "Tools.app.app" becomes "Tools.app" and not "Tools".
    // The identifier is com.example.sample, which shows that the name comes from the folder.
    profile.bundlePath = "/Applications/Tools.app.app";
    // Type 1 makes this a system application, for which the missing name is not logged. Nameless,
    // in the fixture tests, does get the message.
    profile.type = 1;
    std::shared_ptr<KSApplicationInfo> record = parse(profile);
    EXPECT_EQ(record->displayName(), "Tools.app");
    // Only applications that are not the system's own are worth an error.
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Can't get localized named").empty());
}

TEST_F(KSApplicationInfoProfileTests, RecordsInstalledLaterAreParsedOnTheLibrarysQueue) {
    // This test goes through the shared library and not through parse, so it has to set the
    // factory itself, before the installation leads to a record being made.
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    ApplicationProfile profile = application(Value({{"KSAppTags", Value::array({"beta"})}}));
    profile.bundleIdentifier = "com.orvane.later";
    profile.type = 1;
    profile.removable = false;
    // parse would copy the identifier into the dictionary; without it the test keeps the two in
    // step by hand.
    profile.infoDictionary.set(std::string(ApplicationProfile::kBundleIdentifierKey),
                               profile.bundleIdentifier);

    WKApplicationLibrary::sharedInstance()->installApplication(profile);
    // The record is made on the library's queue, so pending work has to run before the lookup
    // below can count on finding it.
    RunLoop::runUntilIdle();

    auto record = std::dynamic_pointer_cast<KSApplicationInfo>(
        WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier("com.orvane.later"));
    ASSERT_NE(record, nullptr);
    // A system application that cannot be removed gets the derived tag first, then "beta" from its
    // own dictionary, in the same order as for the bundles read from disk.
    EXPECT_EQ(record->tags(), (std::vector<std::string>{"KSNonDefaultSystemAppTag", "beta"}));
}

} // namespace
