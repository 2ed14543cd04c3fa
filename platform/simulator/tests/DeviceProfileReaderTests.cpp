/*
 * Writes device profile folders under the test's home and checks what DeviceProfileReader::read
 * makes of them. Each test fills `folder` first and calls read() afterwards, because the reader
 * works from what is on disk at that moment. The tests look at three parts of the result: the
 * profile, the error that takes its place, and the refusals, one line for each entry left out. A
 * fault in device.plist costs the whole profile, while a fault in one application or placeholder
 * costs that entry alone. The failure tests run from tables that pair a writer function with the
 * start of the expected message, so a change to the reader's wording has to be matched here.
 */
#include "simulator/DeviceProfileReader.h"

#include "ProfileFolder.h"

#include "foundation/FileManager.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Googletest builds a new fixture for each test, so `path` is worked out anew from the current
// test home. Nothing exists on disk until a test writes its first file.
struct DeviceProfileReaderTests : testing::Test {
    ProfileFolder folder;

    // Reads the folder again on each call, so files written after a call show up only in the next
    // one.
    DeviceProfileReader::Result read() const { return DeviceProfileReader::read(folder.path); }
};

// Sets nearly everything the reader knows and follows it into the structs. Many values differ on
// purpose from the defaults checked in the next test, so a key that was ignored would show up as a
// mismatch.
TEST_F(DeviceProfileReaderTests, ReadsTheDeviceItsApplicationsAndPlaceholders) {
    // The height of 1024.5 shows that screen sizes keep their fractions, and the scale of 3 that
    // it is read apart from the size.
    folder.writeDevice(Value{
        {"DeviceClass", 2},
        {"InternalInstall", true},
        {"ProductName", "Slabra"},
        {"BuildVersion", "17A123"},
        {"MainScreen", Value{{"Width", 768}, {"Height", 1024.5}, {"Scale", 3}}},
        {"PreferredLanguages", Value::array({"de-AT", "en"})},
        {"Locale", "de-AT"},
        {"TimeZone", "Europe/Vienna"},
        {"Capabilities", Value{{"main-screen-pitch", 264}, {"still-camera", true}}},
        {"Window", true},
    });
    // The helper adds "BundleIdentifier" itself, equal to the folder's name, so the dictionary
    // given here needs only the extra key.
    folder.addApplication("com.example.tumbler", Value{{"BundleDisplayName", "Tumbler"}});
    // Application.plist lies beside Info.plist and holds what the device knows about the
    // application. Type 1 comes with an explicit "Removable" of true because a type 1 application
    // is otherwise not removable, so the key has to win over the default.
    folder.write(
        "Applications/com.example.tumbler/Application.plist",
        Value{
            {"Type", 1},
            {"SDKVersion", "16.4"},
            {"Removable", true},
            {"Beta", true},
            {"Enabled", false},
            {"RatingRank", 300},
            {"StoreItemID", 4242},
            {"Behavior",
             Value{{"LaunchTime", 2.5},
                   {"FailNextLaunches", 3},
                   {"CrashAfter", 10},
                   {"CrashIsMemoryKill", true},
                   {"SuspendDelay", 0},
                   {"CommitLatency", 0.1},
                   {"ClientSettings", Value{{"StatusBarStyle", 1}}},
                   {"AnswersSnapshotRequests", false},
                   {"Screens",
                    Value::array({Value{{"Title", "Hello"}, {"Button", "Go"}},
                                  Value{{"Title", "Done"}, {"Message", "All set."}, {"Button", "Finish"},
                                        {"Opens", "com.example.tidepool"}, {"Link", "https://tides.example.com/"}}})},
                   {"FinishPreferences", Value{{"com.example.tumbler", Value{{"Finished", true}}}}}}}});
    // Entitlements have a file of their own and are expected back as the same dictionary, apart
    // from the info dictionary.
    folder.write("Applications/com.example.tumbler/Entitlements.plist",
                 Value{{"com.example.entitled", true}});
    // The name of the folder before ".lproj" becomes the key of the localized dictionary, here
    // "de".
    folder.write("Applications/com.example.tumbler/de.lproj/InfoPlist.strings",
                 Value{{"BundleDisplayName", "Taumler"}});
    // Plain text is enough for the icon: the profile records the path of the file, and no refusal
    // is expected for contents that are not an image.
    folder.writeText("Applications/com.example.tumbler/Icon.png", "not really an image");
    // The step 0.5 appears twice because equal neighbours are allowed; the steps may stand still
    // but not fall. The identifier sits inside "Info" here, not in an Info.plist.
    folder.write("Placeholders/com.example.tidepool/Placeholder.plist",
                 Value{{"Info", Value{{"BundleIdentifier", "com.example.tidepool"}}},
                       {"ProgressSteps", Value::array({0, 0.5, 0.5, 1})},
                       {"StepInterval", 2},
                       {"StoreItemID", 4343}});

    DeviceProfileReader::Result result = read();

    // Stops the test before the profile is dereferenced below. The error is optional, hence the
    // value_or for the message.
    ASSERT_TRUE(result) << result.error.value_or("");
    // A successful result can still carry refusals, so success alone would not show that both
    // entries were read whole.
    EXPECT_TRUE(result.refusals.empty());
    const DeviceProfile& profile = *result.profile;
    EXPECT_EQ(profile.path, folder.path);
    EXPECT_EQ(profile.deviceClass, 2);
    EXPECT_TRUE(profile.internalInstall);
    EXPECT_EQ(profile.productName, "Slabra");
    EXPECT_EQ(profile.buildVersion, "17A123");
    EXPECT_EQ(profile.screenSize, (Size{768, 1024.5}));
    EXPECT_EQ(profile.screenScale, 3);
    EXPECT_EQ(profile.preferredLanguages, (std::vector<std::string>{"de-AT", "en"}));
    EXPECT_EQ(profile.locale, "de-AT");
    EXPECT_EQ(profile.timeZone, "Europe/Vienna");
    // Capabilities stay a free dictionary: the number is looked up by its own name and compared as
    // a Value, which checks its kind as well as its amount.
    EXPECT_EQ(profile.capabilities["main-screen-pitch"], Value(264));
    EXPECT_TRUE(profile.window);

    ASSERT_EQ(profile.applications.size(), 1u);
    const ApplicationProfile& application = profile.applications[0];
    // Comparing addresses shows that the lookup returns the element inside the profile's own
    // vector and not a copy. The pointer is therefore good only as long as that vector is alive
    // and unchanged.
    EXPECT_EQ(profile.applicationWithBundleIdentifier("com.example.tumbler"), &application);
    EXPECT_EQ(application.bundleIdentifier, "com.example.tumbler");
    EXPECT_EQ(application.type, 1);
    EXPECT_EQ(application.ratingRank, 300);
    EXPECT_EQ(application.storeItemID, 4242);
    EXPECT_EQ(application.infoDictionary["BundleDisplayName"], Value("Tumbler"));
    // The localized name is kept beside the plain one and does not replace it: "Tumbler" stays in
    // infoDictionary while "Taumler" is found under "de".
    EXPECT_EQ(application.localizedInfoDictionaries["de"]["BundleDisplayName"], Value("Taumler"));
    EXPECT_EQ(application.entitlements, (Value{{"com.example.entitled", true}}));
    EXPECT_EQ(application.sdkVersion, "16.4");
    // The bundle path points into the profile folder itself, where the application's files were
    // written.
    EXPECT_EQ(application.bundlePath, FileManager::join(folder.path, "Applications/com.example.tumbler"));
    // The container, unlike the bundle, lies under the test's home and outside the profile folder,
    // in a folder named after the bundle identifier.
    EXPECT_EQ(application.containerPath,
              FileManager::join(TestEnvironment::home(), "Containers/com.example.tumbler"));
    EXPECT_TRUE(application.removable);
    EXPECT_TRUE(application.beta);
    EXPECT_FALSE(application.enabled);
    // Built from the bundle path, so it is a full path and not the bare file name.
    EXPECT_EQ(application.iconPath, FileManager::join(application.bundlePath, "Icon.png"));
    EXPECT_EQ(application.behavior.launchTime, 2.5);
    EXPECT_EQ(application.behavior.failNextLaunches, 3);
    // The plist holds the integer 10 and the field compares equal to 10.0, so times may be written
    // without a fraction.
    EXPECT_EQ(application.behavior.crashAfter, 10.0);
    EXPECT_TRUE(application.behavior.crashIsMemoryKill);
    EXPECT_EQ(application.behavior.suspendDelay, 0);
    EXPECT_EQ(application.behavior.commitLatency, 0.1);
    EXPECT_EQ(application.behavior.clientSettings, (Value{{"StatusBarStyle", 1}}));
    EXPECT_FALSE(application.behavior.answersSnapshotRequests);
    // Texts that a screen leaves out become empty strings. The fields run title, message, button,
    // opens, link, so the first screen, with just a title and a button, reads "Hello", "", "Go",
    // "", "".
    EXPECT_EQ(application.behavior.screens,
              (std::vector<ApplicationScreen>{
                  {"Hello", "", "Go", "", ""},
                  {"Done", "All set.", "Finish", "com.example.tidepool", "https://tides.example.com/"}}));
    // Keyed by preference domain, with a dictionary of values for each; the reader passes it on
    // unchanged.
    EXPECT_EQ(application.behavior.finishPreferences,
              (Value{{"com.example.tumbler", Value{{"Finished", true}}}}));

    ASSERT_EQ(profile.placeholders.size(), 1u);
    const PlaceholderProfile& placeholder = profile.placeholders[0];
    // Placeholders have a lookup of their own, and it too returns the address of the element in
    // the vector.
    EXPECT_EQ(profile.placeholderWithBundleIdentifier("com.example.tidepool"), &placeholder);
    EXPECT_EQ(placeholder.bundleIdentifier, "com.example.tidepool");
    EXPECT_EQ(placeholder.progressSteps, (std::vector<double>{0, 0.5, 0.5, 1}));
    EXPECT_EQ(placeholder.stepInterval, 2);
    EXPECT_EQ(placeholder.storeItemID, 4343);
    // A placeholder must not turn up as an application, although both are found by bundle
    // identifier.
    EXPECT_EQ(profile.applicationWithBundleIdentifier("com.example.tidepool"), nullptr);
}

// Gives the reader as little as it accepts and pins the value that each absent key or file falls
// back to. Changing a default in the reader means changing it here.
TEST_F(DeviceProfileReaderTests, AbsentKeysAndFilesTakeTheirDefaults) {
    folder.writeDevice();
    // This one has an Info.plist and nothing else, while the next adds an Application.plist with
    // no "Removable" key. Together they show which defaults depend on the type.
    folder.addApplication("com.example.bare");
    folder.addApplication("com.example.system");
    folder.write("Applications/com.example.system/Application.plist",
                 Value{{"Type", 1}, {"SDKVersion", "17.0"}});

    DeviceProfileReader::Result result = read();

    ASSERT_TRUE(result) << result.error.value_or("");
    const DeviceProfile& profile = *result.profile;
    EXPECT_FALSE(profile.internalInstall);
    EXPECT_EQ(profile.productName, "Handra");
    EXPECT_EQ(profile.buildVersion, "");
    EXPECT_EQ(profile.preferredLanguages, (std::vector<std::string>{"en"}));
    EXPECT_EQ(profile.locale, "en-US");
    EXPECT_EQ(profile.timeZone, "UTC");
    // Absent capabilities give an empty dictionary and not a null value, so callers can look keys
    // up without a check first.
    EXPECT_EQ(profile.capabilities, Value(Value::Dictionary()));
    // The folder has no "Placeholders" directory at all, which counts as having none and is no
    // error.
    EXPECT_TRUE(profile.placeholders.empty());

    ASSERT_EQ(profile.applications.size(), 2u);
    // The indexes here and below rely on the reader listing com.example.bare before
    // com.example.system.
    const ApplicationProfile& bare = profile.applications[0];
    EXPECT_EQ(bare.bundleIdentifier, "com.example.bare");
    // Without an Application.plist the type is 2, and an application of type 2 is removable.
    EXPECT_EQ(bare.type, 2);
    EXPECT_TRUE(bare.removable);
    EXPECT_EQ(bare.sdkVersion, "");
    EXPECT_EQ(bare.entitlements, Value(Value::Dictionary()));
    EXPECT_EQ(bare.localizedInfoDictionaries, Value(Value::Dictionary()));
    // An empty path stands for no icon; the absent file is not a reason to refuse the application.
    EXPECT_EQ(bare.iconPath, "");
    // Compares the whole struct with a default-constructed one, so the reader's defaults and the
    // struct's own initial values have to agree.
    EXPECT_EQ(bare.behavior, ApplicationBehavior{});

    const ApplicationProfile& system = profile.applications[1];
    EXPECT_EQ(system.type, 1);
    // The same absent key gives false here and true for the bare application: the default follows
    // the type, 1 against 2.
    EXPECT_FALSE(system.removable);
    EXPECT_EQ(system.sdkVersion, "17.0");
    EXPECT_EQ(system.behavior, ApplicationBehavior{});
}

// One way to spoil a device: `name` labels the failure output, `write` makes the files in an empty
// place, and `error` is the beginning of the expected message, not always all of it.
struct BadDevice {
    const char* name;
    std::function<void(const ProfileFolder&)> write;
    const char* error;
};

// Starts from the least valid device and replaces or adds one key, so that this key is the one
// thing that can cause the refusal.
Value deviceWith(const std::string& key, Value value) {
    Value device = ProfileFolder::minimalDevice();
    device.set(key, std::move(value));
    return device;
}

// Counterpart of deviceWith for required keys: everything else in the device stays valid, so the
// message must be about the key taken away.
Value deviceWithout(std::string_view key) {
    Value device = ProfileFolder::minimalDevice();
    device.remove(key);
    return device;
}

// Each case must yield no profile, an error that names the file and key at fault, and the same
// error in the log.
TEST_F(DeviceProfileReaderTests, ABadDeviceRefusesTheWholeProfile) {
    // The first case writes nothing, so not even the folder exists. The second adds an application
    // just to create the folder without a device.plist. The message for garbage ends in a colon
    // and a space because the parser's own words follow, which is why messages are compared by
    // their beginning.
    const std::vector<BadDevice> cases = {
        {"no folder", [](const ProfileFolder&) {}, "there is no folder there"},
        {"no device.plist", [](const ProfileFolder& f) { f.addApplication("com.example.good"); },
         "device.plist is missing"},
        {"garbage", [](const ProfileFolder& f) { f.writeText("device.plist", "<plist><dict>"); },
         "device.plist cannot be read: "},
        {"an array", [](const ProfileFolder& f) { f.write("device.plist", Value::array({1})); },
         "device.plist is not a dictionary"},
        {"no class", [](const ProfileFolder& f) { f.writeDevice(deviceWithout("DeviceClass")); },
         "device.plist: \"DeviceClass\" is missing"},
        {"class as a string", [](const ProfileFolder& f) { f.writeDevice(deviceWith("DeviceClass", "2")); },
         "device.plist: \"DeviceClass\" is not an integer from 0 to 2"},
        {"class 3", [](const ProfileFolder& f) { f.writeDevice(deviceWith("DeviceClass", 3)); },
         "device.plist: \"DeviceClass\" is not an integer from 0 to 2"},
        {"internal as a number",
         [](const ProfileFolder& f) { f.writeDevice(deviceWith("InternalInstall", 1)); },
         "device.plist: \"InternalInstall\" is not a boolean"},
        {"window as a string", [](const ProfileFolder& f) { f.writeDevice(deviceWith("Window", "yes")); },
         "device.plist: \"Window\" is not a boolean"},
        {"empty product name", [](const ProfileFolder& f) { f.writeDevice(deviceWith("ProductName", "")); },
         "device.plist: \"ProductName\" is not a non-empty string"},
        {"no screen", [](const ProfileFolder& f) { f.writeDevice(deviceWithout("MainScreen")); },
         "device.plist: \"MainScreen\" is missing"},
        {"negative width",
         [](const ProfileFolder& f) {
             // The message quotes "MainScreen" before the colon, so a fault in a nested dictionary
             // can be told from one at the top level.
             f.writeDevice(deviceWith("MainScreen", Value{{"Width", -375}, {"Height", 667}, {"Scale", 2}}));
         },
         "device.plist \"MainScreen\": \"Width\" is not a positive number"},
        {"no scale",
         [](const ProfileFolder& f) {
             // set replaces the whole "MainScreen" value, so the scale of the minimal device does
             // not linger and the key is really absent.
             f.writeDevice(deviceWith("MainScreen", Value{{"Width", 375}, {"Height", 667}}));
         },
         "device.plist \"MainScreen\": \"Scale\" is missing"},
        {"no languages",
         [](const ProfileFolder& f) {
             // An empty list is refused although a missing one is fine: leaving the key out gives
             // "en", as the defaults test shows.
             f.writeDevice(deviceWith("PreferredLanguages", Value(Value::Array())));
         },
         "device.plist: \"PreferredLanguages\" is not a non-empty array of non-empty strings"},
        {"a number among the languages",
         [](const ProfileFolder& f) {
             // One wrong element spoils the whole array; the reader does not drop the 5 and keep
             // "en".
             f.writeDevice(deviceWith("PreferredLanguages", Value::array({"en", 5})));
         },
         "device.plist: \"PreferredLanguages\" is not a non-empty array of non-empty strings"},
        {"unknown time zone",
         [](const ProfileFolder& f) { f.writeDevice(deviceWith("TimeZone", "Mars/Olympus")); },
         "device.plist: \"TimeZone\" is not a known time-zone name"},
        {"capabilities as an array",
         [](const ProfileFolder& f) { f.writeDevice(deviceWith("Capabilities", Value::array({"wi-fi"}))); },
         "device.plist: \"Capabilities\" is not a dictionary"},
    };
    for (const BadDevice& bad : cases) {
        SCOPED_TRACE(bad.name);
        // The cases share one path, so what the previous case wrote has to go first. Otherwise the
        // application from the second case would stay around, and a stale device.plist could hide
        // a missing one.
        FileManager::removeItem(folder.path);
        bad.write(folder);

        DeviceProfileReader::Result result = read();

        EXPECT_FALSE(result);
        // The error is dereferenced next, so the test has to stop here if there is none.
        ASSERT_TRUE(result.error.has_value());
        // rfind with position 0 can match at the very start only, so a result of 0 means "begins
        // with". The full error is printed on failure because it may be longer than the expected
        // part.
        EXPECT_EQ(result.error->rfind(bad.error, 0), 0u) << *result.error;
        // The log line holds the complete error, with whatever detail follows the expected
        // beginning.
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            LogLevel::Error, "Refusing device profile " + folder.path + ": " + *result.error));
    }
}

// One way to spoil an entry, used for applications and placeholders alike. `write` receives the
// entry's path relative to the profile folder, such as "Applications/evil", and `error` is the
// beginning of the reason that follows that path in the refusal.
struct BadEntry {
    const char* folderName;
    std::function<void(const ProfileFolder&, const std::string& entry)> write;
    const char* error;
};

// All the bad applications lie in the folder together with one good one and are read in a single
// pass, so the test also shows that one refusal does not stop the reader from going on.
TEST_F(DeviceProfileReaderTests, ABadApplicationIsLeftOutAndTheOthersLoad) {
    using F = const ProfileFolder&;
    using E = const std::string&;
    // The folder names are all different, which lets each refusal be found again by its entry.
    // Where a case is about a later file or key, it writes a valid Info.plist first, so that the
    // identifier checks pass and the intended fault is the one reported.
    const std::vector<BadEntry> cases = {
        {"com.example.noinfo",
         [](F f, E e) {
             // Writing this file creates the application's folder, so the entry exists but has no
             // Info.plist.
             f.write(e + "/Application.plist", Value{{"Type", 2}});
         },
         "Info.plist is missing"},
        {"com.example.arrayinfo",
         [](F f, E e) { f.write(e + "/Info.plist", Value::array({"com.example.arrayinfo"})); },
         "Info.plist is not a dictionary"},
        {"com.example.garbledinfo", [](F f, E e) { f.writeText(e + "/Info.plist", "bplist00"); },
         "Info.plist cannot be read: "},
        {"com.example.noid",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleDisplayName", "No Id"}});
         },
         "Info.plist has no string \"BundleIdentifier\""},
        {"com.example.numberid",
         [](F f, E e) {
             // An identifier of the wrong kind gets the same message as an absent one.
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", 5}});
         },
         "Info.plist has no string \"BundleIdentifier\""},
        {"com.example.other",
         [](F f, E e) {
             // The folder's name and the identifier must agree, since either one may be used to
             // find the application.
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.another"}});
         },
         "Info.plist: the bundle identifier \"com.example.another\" differs from the folder's name"},
        {"evil",
         [](F f, E e) {
             // This identifier also differs from the folder's name "evil", yet the expected
             // message is about its form: that check has to come before the comparison with the
             // folder.
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "../evil"}});
         },
         "Info.plist: unsafe bundle identifier \"../evil\""},
        {"empty",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", ""}});
         },
         "Info.plist: unsafe bundle identifier \"\""},
        {"..hidden",
         [](F f, E e) {
             // Here folder and identifier are equal, so the comparison would let it through and
             // the check of the identifier's form alone must refuse it.
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "..hidden"}});
         },
         "Info.plist: unsafe bundle identifier \"..hidden\""},
        {"com.example.type",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.type"}});
             f.write(e + "/Application.plist", Value{{"Type", 7}});
         },
         "Application.plist: \"Type\" is not an integer from 0 to 2"},
        {"com.example.rank",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.rank"}});
             // Zero would do, as the wording "not negative" says; -1 is the nearest integer below
             // the limit.
             f.write(e + "/Application.plist", Value{{"RatingRank", -1}});
         },
         "Application.plist: \"RatingRank\" is not an integer, not negative"},
        {"com.example.listed",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.listed"}});
             f.write(e + "/Application.plist", Value::array({2}));
         },
         "Application.plist is not a dictionary"},
        {"com.example.slow",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.slow"}});
             // A fault deep inside "Behavior" leaves out the whole application; the reader does
             // not fall back to the default launch time.
             f.write(e + "/Application.plist", Value{{"Behavior", Value{{"LaunchTime", "slow"}}}});
         },
         "Application.plist \"Behavior\": \"LaunchTime\" is not a number of seconds, not negative"},
        {"com.example.negative",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.negative"}});
             f.write(e + "/Application.plist", Value{{"Behavior", Value{{"FailNextLaunches", -1}}}});
         },
         "Application.plist \"Behavior\": \"FailNextLaunches\" is not an integer, not negative"},
        {"com.example.settings",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.settings"}});
             f.write(e + "/Application.plist", Value{{"Behavior", Value{{"ClientSettings", "dark"}}}});
         },
         "Application.plist \"Behavior\": \"ClientSettings\" is not a dictionary"},
        {"com.example.untitled",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.untitled"}});
             // The screen has a button but no title. A missing message is accepted in the first
             // test, so it is the title that a screen cannot do without.
             f.write(e + "/Application.plist",
                     Value{{"Behavior", Value{{"Screens", Value::array({Value{{"Button", "Go"}}})}}}});
         },
         "Application.plist \"Behavior\": \"Screens\" is not an array of screens"},
        {"com.example.escaping",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.escaping"}});
             // The value under the key is a proper dictionary, so the refusal must come from the
             // key: names of preference domains are checked too.
             f.write(e + "/Application.plist",
                     Value{{"Behavior", Value{{"FinishPreferences", Value{{"../evil", Value{{"A", 1}}}}}}}});
         },
         "Application.plist \"Behavior\": \"FinishPreferences\" is not a dictionary of preference domains"},
        {"com.example.entitled",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.entitled"}});
             // A property list may have a string at its root, so the file parses well and fails
             // only the check for a dictionary.
             f.write(e + "/Entitlements.plist", Value("all of them"));
         },
         "Entitlements.plist is not a dictionary"},
        {"com.example.localized",
         [](F f, E e) {
             f.write(e + "/Info.plist", Value{{"BundleIdentifier", "com.example.localized"}});
             // The message gives the path below the application's folder, so the language at fault
             // can be seen.
             f.write(e + "/fr.lproj/InfoPlist.strings", Value::array({"Bonjour"}));
         },
         "fr.lproj/InfoPlist.strings is not a dictionary"},
        {"README", [](F f, E e) { f.writeText(e, "not an application"); }, "it is not a folder"},
    };
    // The device itself has to be valid, or the whole profile would be refused before any
    // application mattered.
    folder.writeDevice();
    folder.addApplication("com.example.good");
    for (const BadEntry& bad : cases) {
        // Each writer gets its own entry path, and the files of all cases stay in place until the
        // one read below.
        bad.write(folder, std::string("Applications/") + bad.folderName);
    }

    DeviceProfileReader::Result result = read();

    ASSERT_TRUE(result) << result.error.value_or("");
    ASSERT_EQ(result.profile->applications.size(), 1u);
    EXPECT_EQ(result.profile->applications[0].bundleIdentifier, "com.example.good");
    for (const BadEntry& bad : cases) {
        SCOPED_TRACE(bad.folderName);
        std::string entry = std::string("Applications/") + bad.folderName;
        // The colon and space belong to the search, so an entry whose name merely begins with
        // another's cannot match.
        auto refusal = std::find_if(result.refusals.begin(), result.refusals.end(),
                                    [&](const std::string& line) { return line.starts_with(entry + ": "); });
        ASSERT_NE(refusal, result.refusals.end());
        // Skips the entry and the two characters of ": ". For "Applications/README", 19 characters
        // long, the reason starts at position 21 with "it is not a folder".
        EXPECT_EQ(refusal->substr(entry.size() + 2).rfind(bad.error, 0), 0u) << *refusal;
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(
            LogLevel::Error, "Leaving out " + entry + " of device profile " + folder.path + ": " +
                                 refusal->substr(entry.size() + 2)));
    }
    // Each case has been found above, so equal counts mean there is no refusal beyond the expected
    // ones, such as one for the good application.
    EXPECT_EQ(result.refusals.size(), cases.size());
}

// The same scheme as for applications, with one good placeholder among the bad ones and a single
// read.
TEST_F(DeviceProfileReaderTests, ABadPlaceholderIsLeftOutAndTheOthersLoad) {
    // Builds a placeholder that has the two main keys and no "StepInterval". Writers below capture
    // this lambda by reference, which holds because they run inside this test.
    auto placeholder = [](const char* identifier, Value steps) {
        return Value{{"Info", Value{{"BundleIdentifier", identifier}}}, {"ProgressSteps", std::move(steps)}};
    };
    using F = const ProfileFolder&;
    using E = const std::string&;
    const std::vector<BadEntry> cases = {
        {"com.example.nofile", [](F f, E e) { f.writeText(e + "/Notes.txt", "nothing"); },
         "Placeholder.plist is missing"},
        {"com.example.noinfo",
         [](F f, E e) {
             f.write(e + "/Placeholder.plist", Value{{"StepInterval", 1}});
         },
         "Placeholder.plist: \"Info\" is missing"},
        {"com.example.other",
         [&](F f, E e) {
             f.write(e + "/Placeholder.plist", placeholder("com.example.another", Value::array({})));
         },
         "Placeholder.plist \"Info\": the bundle identifier \"com.example.another\" differs from the "
         "folder's name"},
        {"com.example.backwards",
         [&](F f, E e) {
             // The steps fall from 0.5 to 0.2. Both lie between 0 and 1, so only the rule about
             // order can refuse them.
             f.write(e + "/Placeholder.plist",
                     placeholder("com.example.backwards", Value::array({0.5, 0.2})));
         },
         "Placeholder.plist: \"ProgressSteps\" is not an array of fractions from 0 to 1, never decreasing"},
        {"com.example.overfull",
         [&](F f, E e) {
             // These steps rise, so the order is right and the 1.5 above the upper limit is what
             // is refused.
             f.write(e + "/Placeholder.plist", placeholder("com.example.overfull", Value::array({0, 1.5})));
         },
         "Placeholder.plist: \"ProgressSteps\" is not an array of fractions from 0 to 1, never decreasing"},
        {"com.example.wordy",
         [&](F f, E e) {
             f.write(e + "/Placeholder.plist", placeholder("com.example.wordy", Value::array({"half"})));
         },
         "Placeholder.plist: \"ProgressSteps\" is not an array of fractions from 0 to 1, never decreasing"},
        {"com.example.stopped",
         [&](F f, E e) {
             // The steps 0 and 1 are the two ends of the range and are accepted, which leaves the
             // interval of 0 as the fault; it has to be greater than zero.
             Value value = placeholder("com.example.stopped", Value::array({0, 1}));
             value.set("StepInterval", 0);
             f.write(e + "/Placeholder.plist", value);
         },
         "Placeholder.plist: \"StepInterval\" is not a positive number"},
    };
    folder.writeDevice();
    folder.write("Placeholders/com.example.good/Placeholder.plist",
                 placeholder("com.example.good", Value::array({1})));
    for (const BadEntry& bad : cases) {
        bad.write(folder, std::string("Placeholders/") + bad.folderName);
    }

    DeviceProfileReader::Result result = read();

    ASSERT_TRUE(result) << result.error.value_or("");
    ASSERT_EQ(result.profile->placeholders.size(), 1u);
    EXPECT_EQ(result.profile->placeholders[0].bundleIdentifier, "com.example.good");
    // The good placeholder gives no "StepInterval", so this also pins its default of one second.
    EXPECT_EQ(result.profile->placeholders[0].stepInterval, 1.0);
    ASSERT_EQ(result.refusals.size(), cases.size());
    for (const BadEntry& bad : cases) {
        SCOPED_TRACE(bad.folderName);
        // Joins entry and expected reason, so a match shows that the reason was given for this
        // entry and not for another one with the same fault.
        std::string prefix = std::string("Placeholders/") + bad.folderName + ": " + bad.error;
        EXPECT_TRUE(std::any_of(result.refusals.begin(), result.refusals.end(),
                                [&](const std::string& line) { return line.starts_with(prefix); }));
    }
}

} // namespace
