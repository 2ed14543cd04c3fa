#pragma once

#include "ControlCommandQueue.h"

#include "core/KSShell.h"
#include "core/Kestrine.h"

#include "kestrine/protocol/ControlReply.h"
#include "simulator/DeviceProfile.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The shell of one test, booted as the program boots it and driven by the
// control channel's command words, on the test's virtual clock.
//
// boot() makes the device current, starts the event server and runs the
// system application's main with the application class, as the program does,
// up to the end of its first run-loop turn; for the shell it then runs the start-up transition to its end
// and, unless told not to, turns the screen on and unlocks. A test of the
// workspace and of what it lays out boots the workspace alone (a KSShell of
// that extent, no application object). Either way the shell is this object's:
// it goes, with its services, when this object does. run() takes a line
// of the control language ("press home --duration 2", "touch 100 200",
// "post bulletin com.example.notes Hello", "attach car", "advance 1.5") and
// runs it to its end through the program's own command table, so the tests
// drive the device with the same code as kestrinectl and scripts.
// Main thread only.
class KSTestShell {
public:
    struct Options {
        // "phone" or "tablet" (an embedded profile), a profile folder, or
        // empty for the device the test has made current (none by default).
        std::string device;
        // A device made in code (KSTestDevice::device), made current in
        // place of `device`.
        std::optional<DeviceProfile> profile;
        // Only what the workspace stands on: no application object, no lock
        // screen, no start-up transition. `unlocked` then says the person has
        // proved who they are, as the shell finds them, and `pastStartup`
        // runs what the start queued until the run loop is idle.
        bool workspaceAlone = false;
        // The setup assistant has run, so the start-up leads past setup.
        bool setUp = true;
        // The lock screen is the cover (true) or the older one (false);
        // unset leaves the device's choice.
        std::optional<bool> cover;
        // The device has this passcode and starts locked, its user yet to
        // prove who they are.
        std::optional<std::string> passcode;
        // Runs the clock until the start-up transition is over.
        bool pastStartup = true;
        // Then turns the screen fully on and unlocks, as a person who has
        // proved who they are.
        bool unlocked = true;
        // The application class; the control channel's own tests boot a
        // stand-in in place of the shell (no start-up transition, no lock).
        std::string applicationClass = "Kestrine";

        // The same, said in a line: boot(Options().withCover(true).withoutUnlocking()).
        Options& onDevice(std::string name) {
            device = std::move(name);
            return *this;
        }
        Options& onDevice(DeviceProfile made) {
            profile = std::move(made);
            return *this;
        }
        Options& workspaceOnly() {
            workspaceAlone = true;
            return *this;
        }
        Options& notSetUp() {
            setUp = false;
            return *this;
        }
        Options& withCover(bool shown) {
            cover = shown;
            return *this;
        }
        Options& withPasscode(std::string digits) {
            passcode = std::move(digits);
            return *this;
        }
        Options& firstTurnOnly() {
            pastStartup = false;
            return *this;
        }
        Options& withoutUnlocking() {
            unlocked = false;
            return *this;
        }
        // The workspace alone, just started on the current device as it stands
        // (setup not marked done): nobody authenticated, nothing it queued run.
        static Options justStartedWorkspace() {
            return Options().workspaceOnly().notSetUp().firstTurnOnly().withoutUnlocking();
        }
    };

    // How long the start-up transition may take on the clock.
    static constexpr double kStartupTime = 5;

    KSTestShell() = default;
    // Drops the shell it booted with its services, the last made first, as
    // the application's going would: a test keeps its KSTestShell for as long
    // as it uses the shell or the application object.
    ~KSTestShell();
    KSTestShell(const KSTestShell&) = delete;
    KSTestShell& operator=(const KSTestShell&) = delete;

    // Boots once per test; a failure is a test failure (and answers false).
    bool boot(const Options& options);
    bool boot() { return boot(Options{}); }

    // The shell's application object; none for another application class
    // or the workspace alone.
    std::shared_ptr<Kestrine> application() const;
    const std::shared_ptr<ControlCommandQueue>& queue() const { return _queue; }

    // Runs one line of the control language to its end; relative paths are
    // taken from `folder` (the test's home unless given; none refuses them).
    ControlReply run(const std::string& line);
    ControlReply run(const std::string& line, const std::optional<std::string>& folder);
    // Runs a line that must succeed (a test failure otherwise) and answers its reply.
    ControlReply perform(const std::string& line);
    // The body of "dump KIND" (processes, scenes, windows, layout, backlight, icons, state).
    std::vector<std::string> dump(const std::string& kind);

    // Types `digits` on the passcode entry on screen, key by key as a finger
    // does (a touch on each key), then OK. A test failure when no passcode
    // entry is on screen or a key is missing.
    void typePasscode(const std::string& digits);
    // Turns the screen fully on and, when the device is locked, unlocks it:
    // the person has proved who they are, so the unlock goes through.
    void turnOnScreenAndUnlock();
    // Moves the clock a frame at a time until the main workspace's transition
    // is over (an unlock ends once the home screen's icons have unscattered),
    // a test failure when it still runs after kLongestTransition.
    void waitForTheWorkspace();
    static constexpr double kLongestTransition = 5;
    static constexpr double kFrame = 1.0 / 60;

private:
    bool _bootDevice(const std::string& device);
    void _bootWorkspaceAlone(const Options& options);

    std::shared_ptr<ControlCommandQueue> _queue;
    // The application object whose shell this one booted, until it drops it.
    std::weak_ptr<Kestrine> _booted;
    // The shell of the workspace alone, owned here.
    std::unique_ptr<KSShell> _workspaceAlone;
};
