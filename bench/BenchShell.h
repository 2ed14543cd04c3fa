#pragma once

#include "kestrine/protocol/ControlReply.h"

#include <memory>
#include <string>
#include <vector>

class ControlCommandQueue;
class ShellProcess;
class TKScreen;

// The options of ks_bench that choose the device the shell boots on.
struct BenchDevice {
    // An embedded profile by name ("phone", "tablet") or a profile folder.
    std::string device = "phone";
    // When not 0, a profile of this many applications is made (BenchProfile)
    // from the embedded one named by `device`.
    int applications = 0;

    // The options in force for this run of ks_bench (set by main).
    static BenchDevice& current();
};

// An icon on screen, as `dump icons` gives it: its identifier (a bundle
// identifier, "folder" for a folder) and its centre in screen points.
struct BenchIcon {
    std::string identifier;
    double x = 0;
    double y = 0;
};

// The real shell, booted once in this process as the program boots it
// (`kestrine --virtual-time`: the virtual clock, a home of its own, the
// control channel, the device, the event server, then the shell's main),
// past setup, and driven with the program's control commands.
class BenchShell {
public:
    // The shell of this process, booted on first use with BenchDevice::current().
    static BenchShell& shared();
    // Boots the shell in a new home, up to "ready"; false when it does not start.
    static bool boot(const BenchDevice& device, const std::string& home);
    // Boots the shell in a new home and serves its control channel, as
    // `kestrine --virtual-time` does, until the process is ended.
    static int serve(const BenchDevice& device, const std::string& home);

    // Boots the shell of this process in `home`; ks_bench ends when it does not start.
    BenchShell(const BenchDevice& device, std::string home);

    // Runs one control command line to its end, as a script would.
    ControlReply run(const std::string& line);
    // Runs `line`; a failure ends ks_bench with the reply on standard error.
    void mustRun(const std::string& line);
    // The screen fully on and the device unlocked: the home screen shows.
    void showHomeScreen();
    // The icons on screen, back to front.
    std::vector<BenchIcon> icons();
    // The screen of the device's main display.
    static std::shared_ptr<TKScreen> mainScreen();

    const std::string& home() const { return _home; }

    // A "touch" of each application icon the home screen shows, its page's
    // and the dock's (from `dump icons`), in the order they are listed.
    std::vector<std::string> applicationIconTaps();
    // `tap`, two seconds of the application, the home button, two seconds.
    void launchAndGoHome(const std::string& tap);
    // Returns once the snapshots' files asked for so far are written. On the
    // virtual clock a launch's four seconds pass in a few milliseconds, while
    // the files are written on the snapshot store's thread in real time.
    static void waitForSnapshotFiles();

private:
    std::string _home;
    std::shared_ptr<ControlCommandQueue> _queue;
};

// A temporary device profile: the embedded profile `base` with `applications`
// user applications added ("com.example.bench0000", ...). Removed with the object.
class BenchProfile {
public:
    BenchProfile(const std::string& base, int applications);
    ~BenchProfile();
    BenchProfile(const BenchProfile&) = delete;
    BenchProfile& operator=(const BenchProfile&) = delete;

    const std::string& path() const { return _path; }

private:
    std::string _folder;
    std::string _path;
};

// A new temporary folder under /tmp; ks_bench ends when none can be made.
std::string BenchTemporaryFolder(const char* prefix);
