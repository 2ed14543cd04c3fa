/*
 * Loads device profiles into the shared SimulatedDevice and checks what arrives in SWPlatform,
 * TKScreen, Locale, TimeZone and the capability answers. A profile comes in by embedded name, by
 * folder path or as a struct made in code; the first two routes return an error, or nullopt on
 * success. All of this is shared state, and several tests expect the defaults when they begin, so
 * they count on each test starting with a freshly installed device.
 */
#include "simulator/SimulatedDevice.h"

#include "ProfileFolder.h"

#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Holding the returned pointer keeps that profile alive after another is loaded, so a test can
// later compare the two by address.
std::shared_ptr<const DeviceProfile> currentProfile() {
    return SimulatedDevice::sharedInstance()->profile();
}

// What the platform reports while no profile has been applied. It serves both before any load and
// after refused ones, where it proves that nothing leaked through.
void expectPlatformDefaults() {
    auto platform = SWPlatform::sharedInstance();
    EXPECT_EQ(platform->deviceClass(), SWPlatform::kDefaultDeviceClass);
    EXPECT_FALSE(platform->isInternalInstall());
    EXPECT_EQ(platform->localizedProductName(), SWPlatform::kDefaultLocalizedProductName);
    EXPECT_EQ(TKScreen::mainScreen()->bounds().size, (Size{375, 667}));
    EXPECT_EQ(TKScreen::mainScreen()->userInterfaceIdiom(), TKUserInterfaceIdiom::Phone);
    EXPECT_EQ(Locale::currentLocale(), Locale("en-US"));
    EXPECT_EQ(TimeZone::systemTimeZone(), TimeZone::UTC());
}

TEST(SimulatedDeviceTests, UntilAProfileIsLoadedTheDeviceIsEmpty) {
    std::shared_ptr<const DeviceProfile> profile = currentProfile();
    // The profile is an empty one and not null when nothing is loaded, so callers may dereference
    // it.
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->applications.empty());
    EXPECT_TRUE(SimulatedDevice::capabilityAnswer("main-screen-pitch").isNull());
    // A null value is the answer for a capability that is not known.
    EXPECT_TRUE(SimulatedDevice::capabilityAnswer("BuildVersion").isNull());
    expectPlatformDefaults();
}

// What each embedded profile must put on the platform, with the name that loads it.
struct EmbeddedProfile {
    const char* name;
    int deviceClass;
    const char* productName;
    Size screenSize;
    TKUserInterfaceIdiom idiom;
    std::int64_t pitch;
};

// The platform's own applications that the shell asks for by bundle identifier.
const std::vector<std::string> kPlatformApplications = {
    "com.orvane.camera",    "com.orvane.mauvelgreetel", "com.orvane.Preferences", "com.orvane.Music",
    "com.orvane.fieldtest", "com.orvane.clock",         "com.orvane.messages",
};

// The order of the cases matters: the tablet comes last, and the checks after the loop look at
// what it left loaded.
TEST(SimulatedDeviceTests, TheEmbeddedProfilesLoadWithTheirApplicationsAndPlaceholders) {
    const EmbeddedProfile cases[] = {
        {"phone", 1, "Handra", {375, 667}, TKUserInterfaceIdiom::Phone, 326},
        {"tablet", 2, "Slabra", {768, 1024}, TKUserInterfaceIdiom::Pad, 264},
    };
    for (const EmbeddedProfile& expected : cases) {
        SCOPED_TRACE(expected.name);
        // Without this, a line logged while loading the first profile would be counted against the
        // second.
        TestEnvironment::logs().clear();

        ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile(expected.name), std::nullopt);

        // Loading succeeds even when single applications or placeholders are refused, so the log
        // has to show that none was.
        EXPECT_TRUE(TestEnvironment::logs().recordsContaining("Leaving out").empty());
        std::shared_ptr<const DeviceProfile> profile = currentProfile();
        EXPECT_EQ(profile->deviceClass, expected.deviceClass);
        EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), expected.deviceClass);
        EXPECT_EQ(SWPlatform::sharedInstance()->localizedProductName(), expected.productName);
        EXPECT_EQ(TKScreen::mainScreen()->bounds().size, expected.screenSize);
        EXPECT_EQ(TKScreen::mainScreen()->scale(), 2);
        EXPECT_EQ(TKScreen::mainScreen()->userInterfaceIdiom(), expected.idiom);
        EXPECT_EQ(SimulatedDevice::capabilityAnswer("main-screen-pitch").integerValue(), expected.pitch);
        EXPECT_TRUE(SimulatedDevice::capabilityAnswer("ProductVersion").isString());
        // The build is asked for as a capability too.
        EXPECT_FALSE(profile->buildVersion.empty());
        EXPECT_EQ(SimulatedDevice::capabilityAnswer("BuildVersion"), Value(profile->buildVersion));

        // Lower limits and not exact counts, so that entries can be added to the profiles without
        // touching this test.
        EXPECT_GE(profile->applications.size(), 18u);
        EXPECT_GE(profile->placeholders.size(), 2u);
        for (const std::string& identifier : kPlatformApplications) {
            const ApplicationProfile* application = profile->applicationWithBundleIdentifier(identifier);
            ASSERT_NE(application, nullptr) << identifier;
            // Type 2 is what an application gets without saying so; the platform's own must state
            // 0 or 1.
            EXPECT_LE(application->type, 1) << identifier;
        }
        std::set<int> types;
        for (const ApplicationProfile& application : profile->applications) {
            SCOPED_TRACE(application.bundleIdentifier);
            types.insert(application.type);
            for (std::string_view key :
                 {ApplicationProfile::kBundleDisplayNameKey, ApplicationProfile::kBundleExecutableKey,
                  ApplicationProfile::kBundleVersionKey, ApplicationProfile::kBundleShortVersionKey}) {
                EXPECT_TRUE(application.infoDictionary[key].isString()) << key;
            }
            const Value& orientations =
                application.infoDictionary[ApplicationProfile::kSupportedInterfaceOrientationsKey];
            // The loop below would pass without checking anything if the list were empty.
            EXPECT_GT(orientations.count(), 0u);
            for (const Value& orientation : orientations.arrayValue()) {
                EXPECT_TRUE(orientation.isInteger() && orientation.integerValue() >= 1 &&
                            orientation.integerValue() <= 4);
            }
        }
        // Each profile must hold at least one application of each of the three types.
        EXPECT_EQ(types, (std::set<int>{0, 1, 2}));

        const auto& applications = profile->applications;
        // True if at least one application of the profile under test meets the condition. The
        // checks below keep a sample of each unusual behavior in both profiles, not necessarily in
        // different applications.
        auto some = [&](auto predicate) {
            return std::any_of(applications.begin(), applications.end(), predicate);
        };
        EXPECT_TRUE(some([](const ApplicationProfile& a) { return a.behavior.failNextLaunches > 0; }));
        EXPECT_TRUE(some([](const ApplicationProfile& a) { return a.behavior.crashAfter == 10.0; }));
        EXPECT_TRUE(some([](const ApplicationProfile& a) {
            // Being killed for memory says how a crash looks; crashAfter has to be set as well for
            // one to be scheduled.
            return a.behavior.crashIsMemoryKill && a.behavior.crashAfter;
        }));
        EXPECT_TRUE(some([](const ApplicationProfile& a) { return a.behavior.launchTime >= 5; }));
        EXPECT_TRUE(some([](const ApplicationProfile& a) { return !a.behavior.answersSnapshotRequests; }));
        for (const PlaceholderProfile& placeholder : profile->placeholders) {
            EXPECT_FALSE(placeholder.progressSteps.empty()) << placeholder.bundleIdentifier;
            // An identifier may stand for an installed application or a placeholder in these
            // profiles, but not for both.
            EXPECT_EQ(profile->applicationWithBundleIdentifier(placeholder.bundleIdentifier), nullptr);
        }
    }
    // The tablet is still loaded here and lacks this application; the phone, loaded next, has it.
    // This also shows that a second load replaces the first.
    EXPECT_EQ(currentProfile()->applicationWithBundleIdentifier("com.orvane.mobilephone"), nullptr);
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    EXPECT_NE(currentProfile()->applicationWithBundleIdentifier("com.orvane.mobilephone"), nullptr);
}

TEST(SimulatedDeviceTests, LoadingAProfileAppliesItToThePlatform) {
    ProfileFolder folder;
    // Each value differs from the platform's default, so an old value left in place cannot pass
    // for a loaded one.
    folder.writeDevice(Value{
        {"DeviceClass", 0},
        {"InternalInstall", true},
        {"ProductName", "Telra"},
        {"MainScreen", Value{{"Width", 320}, {"Height", 568}, {"Scale", 3}}},
        {"PreferredLanguages", Value::array({"de-DE", "en"})},
        {"Locale", "de-DE"},
        {"TimeZone", "Europe/Berlin"},
        {"Capabilities", Value{{"ringer-switch", false}}},
    });

    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadProfile(folder.path), std::nullopt);

    auto platform = SWPlatform::sharedInstance();
    EXPECT_EQ(platform->deviceClass(), 0);
    EXPECT_TRUE(platform->isInternalInstall());
    EXPECT_EQ(platform->localizedProductName(), "Telra");
    std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    EXPECT_EQ(screen->bounds().size, (Size{320, 568}));
    // Native bounds are the size times the scale: 320 × 3 = 960 and 568 × 3 = 1704.
    EXPECT_EQ(screen->nativeBounds().size, (Size{960, 1704}));
    EXPECT_EQ(screen->scale(), 3);
    // Device class 0 shares the phone idiom with class 1; class 2 gives the pad idiom.
    EXPECT_EQ(screen->userInterfaceIdiom(), TKUserInterfaceIdiom::Phone);
    EXPECT_EQ(Locale::preferredLanguages(), (std::vector<std::string>{"de-DE", "en"}));
    EXPECT_EQ(Locale::currentLocale(), Locale("de-DE"));
    EXPECT_EQ(TimeZone::systemTimeZone().name(), "Europe/Berlin");
    // A capability recorded as false is answered with false, while the absent one on the next line
    // is answered with null.
    EXPECT_EQ(SimulatedDevice::capabilityAnswer("ringer-switch"), Value(false));
    EXPECT_TRUE(SimulatedDevice::capabilityAnswer("wi-fi").isNull());
    EXPECT_EQ(currentProfile()->path, folder.path);
}

TEST(SimulatedDeviceTests, ABadProfileChangesNothing) {
    // Starts from the tablet because its class and idiom differ from the defaults: a failed load
    // that reset the device would be noticed.
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("tablet"), std::nullopt);
    std::shared_ptr<const DeviceProfile> tablet = currentProfile();
    ProfileFolder folder;
    folder.writeDevice(Value{{"DeviceClass", 1}});

    std::optional<std::string> error = SimulatedDevice::sharedInstance()->loadProfile(folder.path);

    EXPECT_EQ(error, "device.plist: \"MainScreen\" is missing");
    // Compares addresses, so the very same profile object must still be in place, not an equal
    // one.
    EXPECT_EQ(currentProfile(), tablet);
    EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), 2);
    EXPECT_EQ(TKScreen::mainScreen()->userInterfaceIdiom(), TKUserInterfaceIdiom::Pad);
}

TEST(SimulatedDeviceTests, OnlyEmbeddedProfileNamesAreLoaded) {
    // These are refused by their form, before any folder is looked for. The last would lead to the
    // tablet's folder if it were used as a path.
    for (const char* name : {"", "../tablet", ".", "phone/../tablet"}) {
        std::optional<std::string> error = SimulatedDevice::sharedInstance()->loadEmbeddedProfile(name);
        EXPECT_EQ(error, "\"" + std::string(name) + "\" is not the name of an embedded device profile");
    }
    // A well-formed name passes that check and fails later, in the reader, with the reader's own
    // message.
    EXPECT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("watch"), "there is no folder there");
    EXPECT_TRUE(currentProfile()->applications.empty());
    expectPlatformDefaults();
}

TEST(SimulatedDeviceTests, AProfileMadeInCodeLeavesItsEmptyFieldsAlone) {
    DeviceProfile profile;
    profile.deviceClass = 2;
    // In a file this name would refuse the whole profile. Here it costs just the time zone: the
    // error is logged, UTC stays, and the rest is applied.
    profile.timeZone = "Nowhere/Special";
    ApplicationProfile application;
    application.bundleIdentifier = "com.example.inmemory";
    profile.applications.push_back(application);

    SimulatedDevice::sharedInstance()->setProfile(profile);

    EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), 2);
    EXPECT_EQ(SWPlatform::sharedInstance()->localizedProductName(), SWPlatform::kDefaultLocalizedProductName);
    // No screen size was given, so the screen keeps 375 by 667 even though the device class has
    // become 2.
    EXPECT_EQ(TKScreen::mainScreen()->bounds().size, (Size{375, 667}));
    EXPECT_EQ(Locale::currentLocale(), Locale("en-US"));
    EXPECT_EQ(TimeZone::systemTimeZone(), TimeZone::UTC());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "Keeping the system time zone: Nowhere/Special is not a known time zone"));
    EXPECT_NE(currentProfile()->applicationWithBundleIdentifier("com.example.inmemory"), nullptr);
}

} // namespace
