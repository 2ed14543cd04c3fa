/*
 * Holds the process-wide state of the system application and the default behaviour of its hooks.
 * The scene, the application and the action receiver sit in one shared record, which the
 * underscore setters fill and the accessors read, on the main thread only. The dark-boot flag is
 * kept apart as an atomic and can be read from any thread. Key events are routed through the
 * toolkit's window list to a first responder, and actions go to the receiver if one is set.
 */
#include "welkin/WKSystemApp.h"

#include "welkin/WKApplicationTerminationAssertionService.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSAction.h"
#include "welkin/WKScene.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKTKApplicationService.h"

#include "toolkit/TKKeyCommand.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <atomic>
#include <utility>

namespace {

// What WKSystemAppMain made for this process, and the event server that
// takes the application's actions.
struct SystemApplication {
    // Strong references: the scene and the application live at least until a setter replaces them.
    std::shared_ptr<WKScene> mainScene;
    std::shared_ptr<WKSystemApp> application;
    WKSystemApp::RearwardActionReceiver rearwardActionReceiver;
};

// The record is made on first use with all its parts empty, so the setters need no set-up step
// before them, and an accessor called too early answers null.
std::shared_ptr<SystemApplication> systemApplication() {
    return SharedInstance<SystemApplication>::get([] { return std::make_shared<SystemApplication>(); });
}

// Set by the program before the shell's process starts; a process lives
// through one boot.
std::atomic<bool> bootedDark = false;

} // namespace

const std::string& WKSystemAppBundleID() {
    // A static copy, so the returned reference stays valid between calls.
    static const std::string identifier(WKProcessManager::kSystemApplicationBundleIdentifier);
    return identifier;
}

Logger& WKLogSystemApp() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "SystemApp");
    return logger;
}

void WKSystemApp::initializeSystemServices() {
    KS_ASSERT_MAIN_THREAD();
    // The returned instances are dropped: asking for each one is what makes the service.
    WKSystemService::sharedInstance();
    WKApplicationTerminationAssertionService::sharedInstance();
    WKTKApplicationService::sharedInstance();
}

std::shared_ptr<WKSystemApp> WKSystemApp::sharedApplication() {
    KS_ASSERT_MAIN_THREAD();
    return systemApplication()->application;
}

bool WKSystemApp::wasBootedDark() const {
    return bootedDark;
}

void WKSystemApp::_setBootedDark(bool dark) {
    bootedDark = dark;
}

std::shared_ptr<WKScene> WKSystemApp::_mainScene() const {
    KS_ASSERT_MAIN_THREAD();
    return systemApplication()->mainScene;
}

void WKSystemApp::_setMainScene(std::shared_ptr<WKScene> scene) {
    KS_ASSERT_MAIN_THREAD();
    systemApplication()->mainScene = std::move(scene);
}

void WKSystemApp::_setSharedApplication(std::shared_ptr<WKSystemApp> application) {
    KS_ASSERT_MAIN_THREAD();
    systemApplication()->application = std::move(application);
}

void WKSystemApp::applicationDidFinishLaunching(const std::shared_ptr<WKSystemApp>& application) {
    (void)application;
}

void WKSystemApp::_handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    (void)event;
}

bool WKSystemApp::handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event) {
    (void)event;
    return false;
}

bool WKSystemApp::handleKeyUIEvent(const TKKeyEvent& event) {
    const std::shared_ptr<TKWindowList> windows = TKWindowList::sharedInstanceIfExists();
    // Context 0 means that the event names no window, and the virtual _keyWindowForScreen picks
    // one, so a subclass's override counts here. Any other value, say 7, is looked up among the
    // visible windows only; if none matches, the key is unused and does not fall back to the key
    // window.
    const std::shared_ptr<TKWindow> window = event.contextId == 0 ? _keyWindowForScreen(nullptr)
                                             : windows ? windows->visibleWindowWithContextId(event.contextId, nullptr)
                                                       : nullptr;
    const std::shared_ptr<TKResponder> responder = window ? window->firstResponder() : nullptr;
    return responder && responder->handleKeyEvent(event);
}

std::shared_ptr<TKWindow> WKSystemApp::_keyWindowForScreen(const std::shared_ptr<TKScreen>& screen) const {
    // Asks only for an existing list, so a key that arrives before there are any windows does not
    // create one.
    const std::shared_ptr<TKWindowList> windows = TKWindowList::sharedInstanceIfExists();
    std::shared_ptr<TKWindow> keyWindow = windows ? windows->keyWindow() : nullptr;
    if (!keyWindow) {
        return nullptr;
    }
    const std::shared_ptr<TKScreen> mainScreen = TKScreen::mainScreen();
    // A key window without a screen counts as being on the main screen.
    const std::shared_ptr<TKScreen> windowScreen = keyWindow->screen() ? keyWindow->screen() : mainScreen;
    // A null `screen` stands for the main one. With the key window on a second screen, null gives
    // nullptr and that second screen gives the window.
    return windowScreen == (screen ? screen : mainScreen) ? keyWindow : nullptr;
}

bool WKSystemApp::_handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event) {
    (void)event;
    return true;
}

void WKSystemApp::_handleDeviceOrientationChangedEvent(
    const std::shared_ptr<const RWSDeviceOrientationEvent>& event) {
    (void)event;
}

void WKSystemApp::handleSignal(int signal) {
    (void)signal;
}

void WKSystemApp::userDefaultsDidChange(const std::string& key) {
    (void)key;
}

bool WKSystemApp::applicationIsAliveForSystemWatchdog(const std::shared_ptr<WKSystemApp>& application) {
    (void)application;
    return true;
}

bool WKSystemApp::applicationCanOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                        const std::string& url) {
    (void)application, (void)url;
    return false;
}

bool WKSystemApp::applicationHandleOpenURL(const std::shared_ptr<WKSystemApp>& application,
                                           const std::string& url) {
    (void)application, (void)url;
    return false;
}

// Does not ask applicationCanOpenURL or applicationHandleOpenURL; a subclass that overrides only
// those two still gets false here.
bool WKSystemApp::openURL(const std::string& url) {
    WKLogSystemApp().error("Nothing opens the URL %@", url);
    return false;
}

void WKSystemApp::sendActionsToRearward(const std::vector<std::shared_ptr<WKSAction>>& actions) {
    KS_ASSERT_MAIN_THREAD();
    // A pass of its own, so that a null entry at the end of the list is found before the first
    // action has been handed over.
    for (const std::shared_ptr<WKSAction>& action : actions) {
        KS_PARAMETER_ASSERT(action != nullptr);
    }
    // A copy: an action may end the event server's part in the process.
    const RearwardActionReceiver receiver = systemApplication()->rearwardActionReceiver;
    // Calling an empty std::function would throw std::bad_function_call, so this case is dealt
    // with apart.
    if (!receiver) {
        WKLogSystemApp().error("Dropping %d actions: no event server runs to take them",
                               static_cast<int>(actions.size()));
        for (const std::shared_ptr<WKSAction>& action : actions) {
            action->invalidate();
        }
        return;
    }
    WKLogSystemApp().info("Sending %d actions to the event server", static_cast<int>(actions.size()));
    for (const std::shared_ptr<WKSAction>& action : actions) {
        // Runs within this call, one action after the other. If an action leads to
        // _setRearwardActionReceiver, the remaining ones still go to the receiver copied above;
        // the new one takes effect with the next send.
        receiver(action);
    }
}

// An empty function takes the receiver away, after which sendActionsToRearward invalidates what it
// is given.
void WKSystemApp::_setRearwardActionReceiver(RearwardActionReceiver receiver) {
    KS_ASSERT_MAIN_THREAD();
    systemApplication()->rearwardActionReceiver = std::move(receiver);
}
