#pragma once

#include "welkin/WKApplicationLibrary.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Logger;
class RWSDeviceOrientationEvent;
class RWSHIDEvent;
class TKEvent;
struct TKKeyEvent;
class TKScreen;
class TKWindow;
class WKSAction;
class WKScene;

// The shell's own bundle identifier: its process, its scene and its record in
// the application library carry it.
const std::string& WKSystemAppBundleID();

// The scene host's log of the system application's launch.
Logger& WKLogSystemApp();

// The base of the shell's application class. WKSystemAppMain finds the class
// by name (WKClassRegistry), asks its class-level hooks, makes the shell's
// scene, then the one application object, and tells it that launching has
// finished. A subclass overrides the instance hooks and hides the class-level
// ones with static members of the same names. Main thread only.
class WKSystemApp : public Object {
public:
    // Class-level hooks, asked in this order before the application exists.
    // Whether the main thread keeps the priority the program gave it.
    static bool shouldFixMainThreadPriority() { return false; }
    // Whether the application library may load after launch, when the shell
    // first needs it, rather than before the application object is made.
    static bool supportsAsynchronousApplicationLoading() { return false; }
    // Runs before the host sets up its processes and displays.
    static void preWelkinInitializationHook() {}
    // Makes the host's own services: the system service, the
    // termination-assertion service and the toolkit application service. A
    // subclass that adds services of its own calls this first.
    static void initializeSystemServices();
    // How the application library makes its records; the base's are plain
    // WKApplicationInfo.
    static WKApplicationLibrary::ApplicationInfoFactory _applicationInfoClass() { return {}; }
    // The orientation the shell's scene starts in.
    static TKInterfaceOrientation startupInterfaceOrientation() { return TKInterfaceOrientation::Portrait; }

    // The application object, from the moment WKSystemAppMain made it.
    static std::shared_ptr<WKSystemApp> sharedApplication();

    WKSystemApp() = default;

    // Whether the device came up from a dark reboot, which keeps the screen
    // off until the shell turns it on.
    bool wasBootedDark() const;
    // For the program, before it launches the shell after a reboot: whether
    // that reboot was dark.
    static void _setBootedDark(bool dark);

    // The shell's own scene; it exists before the application object is made.
    std::shared_ptr<WKScene> _mainScene() const;

    // Called once, on the main thread, in the first turn of the main run loop.
    virtual void applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application);
    // A hardware event from the event server. The base does nothing with it.
    virtual void _handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // A key of a hardware keyboard, as the event server sent it: answers
    // whether it is used up. The base takes none, so each goes on to
    // `handleKeyUIEvent`.
    virtual bool handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // The same key as the toolkit's key event, with the modifiers held after
    // it: answers whether it is used up. The base hands it to the first
    // responder of the main screen's key window (_keyWindowForScreen), or of
    // the visible window of the event's context when it names one, which a
    // text field that edits types into; with no first responder it is not
    // used.
    virtual bool handleKeyUIEvent(const TKKeyEvent& event);
    // The window that gets the keyboard's keys on `screen` (nullptr: the main
    // screen). The base answers the toolkit's key window when it is on that
    // screen, else nullptr.
    virtual std::shared_ptr<TKWindow> _keyWindowForScreen(const std::shared_ptr<TKScreen>& screen) const;
    // A physical-button event (a presses event): answers whether it goes on to
    // the responders, as it does in the base.
    virtual bool _handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event);
    // A change of the device's orientation, from the event server while the
    // shell is its orientation-events client. The base does nothing with it.
    virtual void
    _handleDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event);
    // A signal the program handed to the application (on the main queue).
    virtual void handleSignal(int signal);
    // A value of the application's preferences changed outside the process.
    virtual void userDefaultsDidChange(const std::string& key);
    // The clock, the time zone or the calendar day was changed from outside
    // (the user, the network). The base does nothing with it.
    virtual void significantTimeChange() {}
    // Asked by the system watchdog; an application that does not answer YES is
    // taken as hung. The base answers YES.
    virtual bool applicationIsAliveForSystemWatchdog(const std::shared_ptr<WKSystemApp>& application);
    // URL opening: whether the application can open the URL, and to open it.
    // The base opens none.
    virtual bool applicationCanOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                       const std::string& url);
    virtual bool applicationHandleOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                          const std::string& url);
    // Opens the URL, answering whether it did. The base opens none.
    virtual bool openURL(const std::string& url);
    // How long the application's windows take to rotate.
    virtual double windowRotationDuration() const { return kDefaultWindowRotationDuration; }
    static constexpr double kDefaultWindowRotationDuration = 0.3;

    // Hands actions to the event server, which takes each at once, in order.
    // With no event server running they are logged and invalidated: nothing
    // would ever take them.
    void sendActionsToRearward(const std::vector<std::shared_ptr<WKSAction>>& actions);

    // How the event server takes the actions sent to it.
    using RearwardActionReceiver = std::function<void(const std::shared_ptr<WKSAction>& action)>;
    // For the event server, when it starts in the process.
    static void _setRearwardActionReceiver(RearwardActionReceiver receiver);

    // For WKSystemAppMain: the scene, before the application is made, then
    // the application once it is.
    static void _setMainScene(std::shared_ptr<WKScene> scene);
    static void _setSharedApplication(std::shared_ptr<WKSystemApp> application);
};
