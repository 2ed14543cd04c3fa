/*
 * Starts the system application: checks the launch arguments, sets up the hosted device, runs the
 * application class's hooks around the host's singletons, makes the main scene and the application
 * object, then blocks in the main run loop. The failure returns all come before the first hook, so
 * a refused launch has run none of them. WKSystemAppSetUpDevice may run earlier; it leaves a weak
 * reference by which the launch recognises that device and does not load its profile twice.
 */
#include "welkin/WKSystemAppMain.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKClassRegistry.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKWorkspace.h"

#include "welkin/WKHostedDevice.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kDeviceOption = "--device";
constexpr std::string_view kDefaultDeviceProfile = "phone";

// The "--device" argument: none when it is not given; an error when it has no value.
struct DeviceArgument {
    std::optional<std::string> profile;
    bool valid = true;
};

// Scans from index 1, past the program's own name, and stops at the first match. With the
// arguments "shell --quiet --device tablet" the profile is "tablet"; with "shell --device" the
// result is not valid.
DeviceArgument deviceArgument(int argc, char** argv) {
    for (int index = 1; index < argc; ++index) {
        // The null test comes first because comparing with a string_view reads the characters; the
        // comparison is by content, not by pointer.
        if (argv[index] && kDeviceOption == argv[index]) {
            if (index + 1 >= argc || !argv[index + 1] || !*argv[index + 1]) {
                return {std::nullopt, false};
            }
            return {std::string(argv[index + 1]), true};
        }
    }
    return {};
}

// The device WKSystemAppSetUpDevice last set up, which the launch then keeps.
std::weak_ptr<WKHostedDevice>& deviceSetUpBeforeLaunch() {
    // Weak, so remembering the device does not keep it alive. Once it is destroyed, lock() gives
    // null, which no longer matches the current device.
    static std::weak_ptr<WKHostedDevice> device;
    return device;
}

// The device the launch runs on; false (logged) when it cannot be set up.
bool setUpDevice(int argc, char** argv) {
    DeviceArgument argument = deviceArgument(argc, argv);
    if (!argument.valid) {
        WKLogSystemApp().error("%{public}@ needs the name or folder of a device profile", kDeviceOption);
        return false;
    }
    const std::shared_ptr<WKHostedDevice> device = WKHostedDevice::current();
    // A device that is set up is kept when no option is given, or when it is the one the earlier
    // call prepared from the option. Any other device that is already set up gets the named
    // profile loaded over it.
    if (device->isSetUp() && (!argument.profile || device == deviceSetUpBeforeLaunch().lock())) {
        return true;
    }
    const std::string profile = argument.profile.value_or(std::string(kDefaultDeviceProfile));
    // The optional holds the failure text, so an empty one means success.
    if (std::optional<std::string> failure = device->setUpWithProfile(profile)) {
        WKLogSystemApp().error("Cannot load the device profile %{public}@: %{public}@", profile, *failure);
        return false;
    }
    return true;
}

// The shell's own scene: the whole main display, drawn by the shell's process.
std::shared_ptr<WKScene> createMainScene(const std::shared_ptr<WKSDisplay>& display,
                                         TKInterfaceOrientation orientation) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(display->referenceBounds());
    settings->setInterfaceOrientation(orientation);
    return WKSceneManager::sharedInstance()
        ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            WKSystemAppBundleID(), display, settings, nullptr,
            WKWorkspace::workspaceForProcess(WKProcessManager::sharedInstance()->systemApplicationProcess()),
            nullptr);
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

} // namespace

bool WKSystemAppSetUpDevice(int argc, char** argv) {
    KS_ASSERT_MAIN_THREAD();
    if (!setUpDevice(argc, argv)) {
        return false;
    }
    // Recorded only after a successful set-up, so a failed call leaves the earlier record as it
    // was.
    deviceSetUpBeforeLaunch() = WKHostedDevice::current();
    return true;
}

int WKSystemAppMain(int argc, char** argv, std::string_view applicationClassName, std::string_view delegateClassName) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<const WKSystemAppClass> applicationClass =
        WKClassRegistry::programRegistry().applicationClassNamed(applicationClassName);
    if (!applicationClass) {
        WKLogSystemApp().error("No application class is named %{public}@", applicationClassName);
        return EXIT_FAILURE;
    }
    // An empty delegate name passes, as does the application's own name.
    if (!delegateClassName.empty() && delegateClassName != applicationClassName) {
        WKLogSystemApp().error("The application delegate %{public}@ is not the application %{public}@: the "
                               "system application is its own delegate",
                               delegateClassName, applicationClassName);
        return EXIT_FAILURE;
    }
    // Tested before setUpDevice, so a refused second launch cannot disturb the running
    // application's device.
    if (WKSystemApp::sharedApplication()) {
        WKLogSystemApp().error("The system application has already been launched in this process");
        return EXIT_FAILURE;
    }
    if (!setUpDevice(argc, argv)) {
        return EXIT_FAILURE;
    }

    const WKSystemAppClass::Hooks& hooks = applicationClass->hooks();
    const bool fixesMainThreadPriority = hooks.shouldFixMainThreadPriority();
    const bool loadsApplicationsLater = hooks.supportsAsynchronousApplicationLoading();
    hooks.preWelkinInitializationHook();

    WKProcessManager::sharedInstance();
    std::shared_ptr<WKSDisplay> mainDisplay = WKDisplayManager::sharedInstance()->mainDisplay();

    hooks.initializeSystemServices();
    // The factory has to be in place before the library is first asked for, here or on first use.
    WKApplicationLibrary::setApplicationInfoFactory(hooks.applicationInfoClass());
    if (!loadsApplicationsLater) {
        WKApplicationLibrary::sharedInstance();
    }
    const TKInterfaceOrientation orientation = hooks.startupInterfaceOrientation();
    WKLogSystemApp().log("Launching %{public}@ (fixed main-thread priority: %{public}@, applications loaded %{public}@, "
                         "startup orientation %d)",
                         applicationClassName, yesOrNo(fixesMainThreadPriority),
                         loadsApplicationsLater ? "on first use" : "before launch", static_cast<int>(orientation));

    // The scene is set before the application object is made, so it already exists while
    // newInstance runs.
    WKSystemApp::_setMainScene(createMainScene(mainDisplay, orientation));
    std::shared_ptr<WKSystemApp> application = applicationClass->newInstance();
    WKSystemApp::_setSharedApplication(application);
    // Queued rather than called, so that the application hears of its launch with the run loop
    // running; the capture keeps it alive until then.
    DispatchQueue::main()->async([application] { application->applicationDidFinishLaunching(application); });

    RunLoop::main().run();
    return EXIT_SUCCESS;
}
