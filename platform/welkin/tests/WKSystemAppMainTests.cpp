/*
 * Runs WKSystemAppMain inside the test process and checks the order of the launch hooks, the state
 * a launch leaves behind and its exit status. Application classes are registered by name during
 * static initialization; runMain builds an argv and passes such a name, and the recording class
 * appends to one process-wide Launch record as it is called. The fixture replaces that record and
 * the device profile before each test, so a test sets its Launch flags before it calls runMain. A
 * successful launch enters the main run loop, so something has to stop that loop, either the
 * application's launch callback or a stop requested beforehand.
 */
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKClassRegistry.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKHostedDevice.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKSystemAppMain.h"
#include "welkin/WKSystemService.h"

#include "simulator/SimulatedDevice.h"
#include "simulator/tests/ProfileFolder.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kApplication = "com.orvane.test.notes";

// What the launch did, in order, and what the application saw of it.
struct Launch {
    std::vector<std::string> events;
    // Starts false, so a launch that never reaches the constructor fails the expectation too.
    bool sceneWasThereAtInit = false;
    bool finishedOnMainThread = false;
    // Returned by supportsAsynchronousApplicationLoading, so it has to be set before runMain. When
    // true, the launch leaves the application library uncreated.
    bool loadsApplicationsLater = false;
    // A test that turns this off must stop the main run loop itself before launching.
    bool stopsRunLoopWhenLaunched = true;

    // The hooks are static and have no instance to write to, so the record is reached through this
    // one shared object.
    static Launch& current() {
        static Launch launch;
        return launch;
    }
};

// Adds only a distinct dynamic type. A dynamic_pointer_cast to it succeeds just for records built
// by the factory from _applicationInfoClass, which is how the tests tell whose factory the library
// used.
class TestApplicationInfo : public WKApplicationInfo {
public:
    using WKApplicationInfo::WKApplicationInfo;
};

// An application class that writes down each hook as it is asked.
class RecordingSystemApp : public WKSystemApp {
public:
    // Static hooks hide the base versions rather than override them, so they are reached only
    // through this type, not by virtual dispatch from WKSystemApp.
    static bool shouldFixMainThreadPriority() {
        Launch::current().events.push_back("shouldFixMainThreadPriority");
        return true;
    }
    static bool supportsAsynchronousApplicationLoading() {
        Launch::current().events.push_back("supportsAsynchronousApplicationLoading");
        return Launch::current().loadsApplicationsLater;
    }
    static void preWelkinInitializationHook() {
        Launch::current().events.push_back("preWelkinInitializationHook");
    }
    static void initializeSystemServices() {
        // Hiding the base function would drop its work, so it is called explicitly. The event is
        // added afterwards and therefore marks the return of the base set-up.
        WKSystemApp::initializeSystemServices();
        Launch::current().events.push_back("initializeSystemServices");
    }
    static WKApplicationLibrary::ApplicationInfoFactory _applicationInfoClass() {
        // Logged when the factory is asked for, not when it runs, so the number of installed
        // applications does not change the event list.
        Launch::current().events.push_back("_applicationInfoClass");
        return [](const ApplicationProfile& profile) { return std::make_shared<TestApplicationInfo>(profile); };
    }
    static TKInterfaceOrientation startupInterfaceOrientation() {
        Launch::current().events.push_back("startupInterfaceOrientation");
        // Differs from the Portrait of the base class, so the scene's orientation shows whether
        // this hook's answer was used.
        return TKInterfaceOrientation::LandscapeRight;
    }

    RecordingSystemApp() {
        Launch::current().events.push_back("init");
        std::shared_ptr<WKScene> scene = _mainScene();
        // The null test comes first and guards the calls after it. The display is compared by
        // identity: it has to be the very object the display manager holds.
        Launch::current().sceneWasThereAtInit = scene && scene->identifier() == WKSystemAppBundleID() &&
                                                scene->isValid() &&
                                                scene->display() == WKDisplayManager::sharedInstance()->mainDisplay();
    }

    void applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) override {
        Launch::current().events.push_back("applicationDidFinishLaunching");
        // Besides the thread, this checks that the argument is this object and that
        // sharedApplication() already returns it by the time of the callback.
        Launch::current().finishedOnMainThread =
            DispatchQueue::isMainThread() && application.get() == this && sharedApplication().get() == this;
        if (Launch::current().stopsRunLoopWhenLaunched) {
            RunLoop::main().stop();
        }
    }
};

// An application class that keeps every hook of the base.
class PlainSystemApp : public WKSystemApp {};

// Namespace-scope objects are constructed before the test bodies run, so the names are known by
// then. They must match the strings passed to runMain.
const WKClassRegistrar<RecordingSystemApp> recordingRegistrar("WKTestRecordingSystemApp");
const WKClassRegistrar<PlainSystemApp> plainRegistrar("WKTestPlainSystemApp");

int runMain(std::vector<std::string> arguments, std::string_view className = "WKTestRecordingSystemApp",
            std::string_view delegateName = "WKTestRecordingSystemApp") {
    // The program name goes in before any pointer is taken, because inserting moves the strings
    // and would invalidate pointers from data().
    arguments.insert(arguments.begin(), "kestrine");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The null entry ends argv as main's would, but is not counted. For {"--device", "x"} the
    // count is 3 and argv has 4 entries.
    argv.push_back(nullptr);
    return WKSystemAppMain(static_cast<int>(arguments.size()), argv.data(), className, delegateName);
}

class WKSystemAppMainTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets the flags as well as the events, so one test's settings do not reach the next.
        Launch::current() = Launch();
        DeviceProfile device;
        device.screenSize = Size(375, 667);
        ApplicationProfile notes;
        notes.bundleIdentifier = kApplication;
        notes.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), kApplication}};
        notes.entitlements = Value::Dictionary();
        device.applications.push_back(notes);
        SimulatedDevice::sharedInstance()->setProfile(std::move(device));
    }
};

TEST_F(WKSystemAppMainTests, TheHooksAreAskedInOrderAndTheSceneExistsBeforeTheApplication) {
    EXPECT_EQ(runMain({}), 0);

    // Compares the whole list, so a hook that is repeated, missing or out of order fails.
    EXPECT_EQ(Launch::current().events,
              (std::vector<std::string>{"shouldFixMainThreadPriority", "supportsAsynchronousApplicationLoading",
                                        "preWelkinInitializationHook", "initializeSystemServices",
                                        "_applicationInfoClass", "startupInterfaceOrientation", "init",
                                        "applicationDidFinishLaunching"}));
    EXPECT_TRUE(Launch::current().sceneWasThereAtInit);
    EXPECT_TRUE(Launch::current().finishedOnMainThread);

    std::shared_ptr<WKSystemApp> application = WKSystemApp::sharedApplication();
    ASSERT_NE(application, nullptr);
    ASSERT_NE(application->_mainScene(), nullptr);
    EXPECT_EQ(application->_mainScene()->settings()->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(WKSceneManager::sharedInstance()->sceneWithIdentifier(WKSystemAppBundleID()), application->_mainScene());
    EXPECT_EQ(application->_mainScene()->clientProcess(), WKProcessManager::sharedInstance()->systemApplicationProcess());
    EXPECT_NE(WKSystemService::sharedInstanceIfExists(), nullptr);
}

TEST_F(WKSystemAppMainTests, TheLibraryIsLoadedBeforeLaunchWithTheClassRecordsUnlessTheClassLoadsItLater) {
    ASSERT_EQ(runMain({}), 0);
    // sharedInstanceIfExists does not create the library, so a non-null result means the launch
    // did.
    std::shared_ptr<WKApplicationLibrary> library = WKApplicationLibrary::sharedInstanceIfExists();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TestApplicationInfo>(library->installedApplicationWithBundleIdentifier(kApplication)),
              nullptr);
}

TEST_F(WKSystemAppMainTests, AClassThatLoadsApplicationsLaterLeavesTheLibraryToItsFirstUse) {
    Launch::current().loadsApplicationsLater = true;
    ASSERT_EQ(runMain({}), 0);
    // Must come before the sharedInstance() call below, which creates the library.
    EXPECT_EQ(WKApplicationLibrary::sharedInstanceIfExists(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TestApplicationInfo>(
                  WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(kApplication)),
              nullptr);
}

TEST_F(WKSystemAppMainTests, ARunLoopStoppedBeforeTheLaunchReturnsOnceTheLaunchHasRun) {
    Launch::current().stopsRunLoopWhenLaunched = false;
    // With the flag off, this early stop is the only one. It has to stay pending until the loop
    // runs, and the launch must still finish before runMain returns.
    RunLoop::main().stop();
    EXPECT_EQ(runMain({}), 0);
    EXPECT_EQ(Launch::current().events.back(), "applicationDidFinishLaunching");
}

TEST_F(WKSystemAppMainTests, TheBaseClassHooksLaunchInPortraitWithTheHostServices) {
    // PlainSystemApp never stops the run loop, so the stop is requested in advance.
    RunLoop::main().stop();
    ASSERT_EQ(runMain({}, "WKTestPlainSystemApp", "WKTestPlainSystemApp"), 0);
    std::shared_ptr<WKSystemApp> application = WKSystemApp::sharedApplication();
    ASSERT_NE(std::dynamic_pointer_cast<PlainSystemApp>(application), nullptr);
    EXPECT_EQ(application->_mainScene()->settings()->interfaceOrientation(), TKInterfaceOrientation::Portrait);
    ASSERT_NE(WKApplicationLibrary::sharedInstanceIfExists(), nullptr);
    std::shared_ptr<WKApplicationInfo> record =
        WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(kApplication);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->className(), "WKApplicationInfo");
    EXPECT_TRUE(application->applicationIsAliveForSystemWatchdog(application));
}

TEST_F(WKSystemAppMainTests, DeviceNamesAProfileFolderOrAnEmbeddedProfile) {
    ProfileFolder folder;
    folder.writeDevice();
    folder.addApplication("com.orvane.test.folder");
    // The unrelated option and its value come first, so the parser has to pass over them to find
    // --device. The folder then replaces the profile installed by SetUp.
    ASSERT_EQ(runMain({"--home", "/elsewhere", "--device", folder.path}), 0);
    EXPECT_EQ(SimulatedDevice::sharedInstance()->profile()->path, folder.path);
}

TEST_F(WKSystemAppMainTests, ADeviceSetUpBeforeTheLaunchIsTheOneTheLaunchRunsOn) {
    ProfileFolder folder;
    folder.writeDevice();
    folder.addApplication("com.orvane.test.folder");
    // The strings stay in this scope because argv only points into them.
    std::vector<std::string> arguments = {"kestrine", "--device", folder.path};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    ASSERT_TRUE(WKSystemAppSetUpDevice(static_cast<int>(arguments.size()), argv.data()));
    EXPECT_EQ(SimulatedDevice::sharedInstance()->profile()->path, folder.path);

    // What the program's own start-up does on the device before the launch stays.
    DeviceProfile changed = *SimulatedDevice::sharedInstance()->profile();
    changed.screenSize = Size(320, 480);
    SimulatedDevice::sharedInstance()->setProfile(std::move(changed));
    // Names the same folder again. Loading it a second time would replace the edited profile and
    // lose the 320 by 480 size.
    ASSERT_EQ(runMain({"--device", folder.path}), 0);
    EXPECT_EQ(SimulatedDevice::sharedInstance()->profile()->screenSize, Size(320, 480));

    std::string bad[] = {"kestrine", "--device"};
    char* badArgv[] = {bad[0].data(), bad[1].data(), nullptr};
    EXPECT_FALSE(WKSystemAppSetUpDevice(2, badArgv));
}

TEST_F(WKSystemAppMainTests, ALaunchThatCannotStartEndsWithStatusOneAndMakesNoApplication) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string className;
        std::string delegateName;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"unknown class", {}, "WKTestNoSuchClass", "WKTestNoSuchClass", "No application class is named WKTestNoSuchClass"},
        {"separate delegate", {}, "WKTestRecordingSystemApp", "WKTestOtherDelegate", "is its own delegate"},
        {"device without a value", {"--device"}, "WKTestRecordingSystemApp", "", "needs the name or folder"},
        {"missing device folder", {"--device", "/no/such/profile"}, "WKTestRecordingSystemApp", "",
         "Cannot load the device profile /no/such/profile"},
        {"bad embedded name", {"--device", ".."}, "WKTestRecordingSystemApp", "", "Cannot load the device profile .."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that a matching message can only come from this launch.
        TestEnvironment::logs().clear();
        EXPECT_EQ(runMain(c.arguments, c.className, c.delegateName), 1);
        EXPECT_EQ(WKSystemApp::sharedApplication(), nullptr);
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining(c.logged).empty());
    }
    // Checked once after the loop: no case may reach even the first hook before it fails.
    EXPECT_TRUE(Launch::current().events.empty());
}

TEST_F(WKSystemAppMainTests, WithoutAHostedDeviceTheLaunchEndsWithStatusOne) {
    // Removes the hosted device. current() must still return a usable object, one that lists no
    // applications.
    WKHostedDevice::install(nullptr);
    EXPECT_TRUE(WKHostedDevice::current()->applications()->applications.empty());
    TestEnvironment::logs().clear();
    EXPECT_EQ(runMain({}), 1);
    EXPECT_EQ(WKSystemApp::sharedApplication(), nullptr);
    EXPECT_FALSE(
        TestEnvironment::logs()
            .recordsContaining("Cannot load the device profile phone: the program installed no device")
            .empty());
    EXPECT_TRUE(Launch::current().events.empty());
}

TEST_F(WKSystemAppMainTests, ASecondLaunchInOneProcessIsRefused) {
    ASSERT_EQ(runMain({}), 0);
    // Holding the first application keeps it alive, so the later comparison cannot match a new
    // object at a reused address.
    std::shared_ptr<WKSystemApp> first = WKSystemApp::sharedApplication();
    // Emptied so that the last check sees only the second launch, which must be refused before it
    // asks any hook.
    Launch::current().events.clear();
    EXPECT_EQ(runMain({}), 1);
    EXPECT_EQ(WKSystemApp::sharedApplication(), first);
    EXPECT_TRUE(Launch::current().events.empty());
}

} // namespace
