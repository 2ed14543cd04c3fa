/*
 * Boots a shell inside the test process and drives it by command lines on the virtual clock.
 * boot() picks the device, writes the defaults and passcode, then either builds a workspace alone
 * or runs the system application's main and makes the command queue. Later calls go through that
 * queue: perform() and dump() rest on run(), and typePasscode() turns keys into touch lines. The
 * device, the defaults and the authentication state are shared singletons or services, so they are
 * set before the shell starts.
 */
#include "testsupport/KSTestShell.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalSetupDefaults.h"
#include "base/KSShellServices.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KestrineTestApi.h"
#include "workspace/KSMainWorkspace.h"

#include "rearward/RWSServer.h"

#include "dispatch/RunLoop.h"
#include "foundation/LogFormat.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineuiservices/KSUIPasscodeLockView.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKSystemAppMain.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The class name the shell registers itself under.
constexpr const char* kShellClassName = "Kestrine";

// Looks at this view only; a hidden ancestor is the caller's concern, which shownPasscodeEntryIn()
// meets by walking down from the window.
bool isShown(const std::shared_ptr<TKView>& view) {
    return !view->isHidden() && view->alpha() > 0;
}

// The first shown passcode entry under `view`, depth first.
std::shared_ptr<KSUIPasscodeLockView> shownPasscodeEntryIn(const std::shared_ptr<TKView>& view) {
    // Ends the search of this whole branch: a subview may count as shown itself while its parent
    // hides it.
    if (!isShown(view)) {
        return nullptr;
    }
    if (auto entry = std::dynamic_pointer_cast<KSUIPasscodeLockView>(view)) {
        return entry;
    }
    for (const auto& subview : view->subviews()) {
        if (auto entry = shownPasscodeEntryIn(subview)) {
            return entry;
        }
    }
    return nullptr;
}

// The passcode entry of the frontmost window that shows one.
std::shared_ptr<KSUIPasscodeLockView> shownPasscodeEntry() {
    std::vector<std::shared_ptr<TKWindow>> windows = TKWindowList::sharedInstance()->windows();
    // Walks the list from its end, where the frontmost window stands, and lays each window out
    // first so that the entry's keys have their frames.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        (*window)->layoutIfNeeded();
        if (auto entry = shownPasscodeEntryIn(*window)) {
            return entry;
        }
    }
    return nullptr;
}

// The entry's key titled `title`: a control holding a label with that text.
std::shared_ptr<TKControl> keyTitled(const KSUIPasscodeLockView& entry, const std::string& title) {
    // Searches two levels only: the entry's direct subviews for controls, and each control's
    // direct subviews for the label. The text must match exactly.
    for (const auto& subview : entry.subviews()) {
        auto key = std::dynamic_pointer_cast<TKControl>(subview);
        if (!key || !isShown(key)) {
            continue;
        }
        for (const auto& content : key->subviews()) {
            auto label = std::dynamic_pointer_cast<TKLabel>(content);
            if (label && label->text() == title) {
                return key;
            }
        }
    }
    return nullptr;
}

} // namespace

bool KSTestShell::boot(const Options& options) {
    // Either member being set means an earlier boot got that far; the queue marks the full path,
    // the other the workspace alone.
    if (_queue || _workspaceAlone) {
        ADD_FAILURE() << "the shell is booted once per test";
        return false;
    }
    // A profile made in code wins over a device name. With neither given, the device already
    // current is left untouched.
    if (options.profile) {
        KSTestDevice::use(*options.profile);
    } else if (!options.device.empty() && !_bootDevice(options.device)) {
        return false;
    }
    // For another application class the setup, cover, passcode and workspaceAlone options are all
    // passed over.
    const bool shell = options.applicationClass == kShellClassName;
    if (shell) {
        if (options.setUp) {
            KSShellServices::current().base().externalDefaults()->setupDefaults()->setDeviceSetup(true);
        }
        if (options.cover) {
            KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setUseFoyer(*options.cover);
        }
        if (options.passcode) {
            const auto authentication = KSUserAuthenticationController::sharedInstance();
            authentication->setPasscode(*options.passcode);
            // Setting a passcode is followed by withdrawing authentication, so the shell finds a
            // locked user when it starts.
            authentication->setAuthenticated(false);
        }
        // Returns before a command queue exists, so run() reports a failure after this kind of
        // boot.
        if (options.workspaceAlone) {
            _bootWorkspaceAlone(options);
            return true;
        }
        Kestrine::registerApplicationClass();
    }
    // As in the program, the event server is there before the application launches.
    RWSServer::start();
    // The main returns at the end of its first turn: from then on the clock
    // moves only as the test moves it.
    RunLoop::main().stop();
    // The argument vector follows the convention of main: writable strings, a count of 1, and a
    // null after the last entry.
    char program[] = "kestrine";
    char* arguments[] = {program, nullptr};
    if (const int status = WKSystemAppMain(1, arguments, options.applicationClass, options.applicationClass);
        status != 0) {
        ADD_FAILURE() << "the system application's main ended with " << status;
        return false;
    }
    // Made only once main has succeeded.
    _queue = std::make_shared<ControlCommandQueue>(ControlCommandTable::standard());
    if (!shell) {
        return true;
    }
    const std::shared_ptr<Kestrine> launched = application();
    if (!launched || !launched->restartManager()) {
        ADD_FAILURE() << "the shell did not launch";
        return false;
    }
    // Recorded before the start-up checks, so the destructor drops the shell even when one of them
    // fails.
    _booted = launched;
    if (options.pastStartup) {
        // Moves the full five seconds in one go and only then checks, so a test's clock stands
        // past start-up by the same amount each time.
        RunLoop::advance(kStartupTime);
        if (launched->restartManager()->startupTransition()) {
            ADD_FAILURE() << "the start-up transition is still running after " << kStartupTime << " s";
            return false;
        }
        if (options.unlocked) {
            turnOnScreenAndUnlock();
        }
    }
    return true;
}

void KSTestShell::_bootWorkspaceAlone(const Options& options) {
    // Comes before the workspace is built, so that it starts with the user already authenticated.
    if (options.unlocked) {
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    }
    _workspaceAlone = std::make_unique<KSShell>(KSShell::Options{KSShell::Extent::Workspace});
    if (options.pastStartup) {
        RunLoop::runUntilIdle();
    }
}

KSTestShell::~KSTestShell() {
    // The queue goes first, so no command outlives the shell it would act on.
    _queue.reset();
    _workspaceAlone.reset();
    // The weak pointer is empty when no shell was launched or the application object has already
    // gone.
    if (const std::shared_ptr<Kestrine> booted = _booted.lock()) {
        KestrineTestApi::dropShell(*booted);
    }
}

bool KSTestShell::_bootDevice(const std::string& device) {
    const auto simulated = SimulatedDevice::sharedInstance();
    // A slash tells a folder from an embedded name: "phone" is looked up among the embedded
    // profiles, "./phone" is loaded from disk.
    const std::optional<std::string> error = device.find('/') == std::string::npos
                                                 ? simulated->loadEmbeddedProfile(device)
                                                 : simulated->loadProfile(device);
    if (error) {
        ADD_FAILURE() << "cannot use the device " << device << ": " << *error;
        return false;
    }
    return true;
}

std::shared_ptr<Kestrine> KSTestShell::application() const {
    return KSApp();
}

ControlReply KSTestShell::run(const std::string& line) {
    return run(line, TestEnvironment::home());
}

ControlReply KSTestShell::run(const std::string& line, const std::optional<std::string>& folder) {
    if (!_queue) {
        ADD_FAILURE() << "\"" << line << "\" needs a booted shell";
        return ControlReply::failure("the shell is not booted");
    }
    // The handler writes to this local by reference, so the queue is run before the function
    // returns. If no answer came, the caller gets a failure reply.
    std::optional<ControlReply> reply;
    _queue->submit(
        {ControlLine::split(line), folder, [&reply](const ControlReply& answer) { reply = answer; }});
    _queue->runPendingOnVirtualClock();
    return reply.value_or(ControlReply::failure("no reply"));
}

ControlReply KSTestShell::perform(const std::string& line) {
    ControlReply reply = run(line);
    // The expectation records a failure without stopping the test; the caller still gets the
    // failed reply.
    EXPECT_EQ(reply.status(), ControlReply::Status::Ok) << line << ": " << reply.wireText();
    return reply;
}

std::vector<std::string> KSTestShell::dump(const std::string& kind) {
    return perform("dump " + kind).body();
}

void KSTestShell::typePasscode(const std::string& digits) {
    const std::shared_ptr<KSUIPasscodeLockView> entry = shownPasscodeEntry();
    if (!entry) {
        ADD_FAILURE() << "no passcode entry is on screen";
        return;
    }
    // The passcode "12" becomes the key titles "1", "2" and "OK".
    std::vector<std::string> keys;
    for (const char digit : digits) {
        keys.emplace_back(1, digit);
    }
    keys.emplace_back("OK");
    for (const std::string& title : keys) {
        // Looked up afresh for each title, within the entry found at the start.
        const std::shared_ptr<TKControl> key = keyTitled(*entry, title);
        if (!key) {
            ADD_FAILURE() << "the passcode entry has no key " << title;
            return;
        }
        // The middle is taken in the key's own coordinates, (40, 30) for an 80 by 60 key with its
        // origin at zero, then converted for the touch command.
        const Rect bounds = key->bounds();
        const Point centre = key->convertPointToView(Point{bounds.midX(), bounds.midY()}, nullptr);
        perform(LogFormat::format("touch %g %g", {centre.x, centre.y}));
    }
}

void KSTestShell::turnOnScreenAndUnlock() {
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    // Lets the work queued by the screen change finish before the lock state is read.
    RunLoop::runUntilIdle();
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    if (lockScreen->isUILocked()) {
        // Must precede the unlock request, which goes through for an authenticated user.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        lockScreen->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {});
        RunLoop::advance(1);
        waitForTheWorkspace();
    }
}

void KSTestShell::waitForTheWorkspace() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    // The transaction is read again each frame, so one that follows another straight away is
    // waited for too. The limit of 5 s at 1/60 s a step allows about 300 frames. Without a
    // workspace the loop ends at once.
    for (double waited = 0; workspace && workspace->currentTransaction(); waited += kFrame) {
        if (waited >= kLongestTransition) {
            ADD_FAILURE() << "the workspace is still in a transition after " << kLongestTransition << " s";
            return;
        }
        RunLoop::advance(kFrame);
    }
}
