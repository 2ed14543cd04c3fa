#include "BenchShell.h"

#include "ControlCommandQueue.h"
#include "ControlCommandTable.h"
#include "ProgramOptions.h"
#include "ShellProcess.h"

#include "backlight/KSBacklightController.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "update/KSSetupManager.h"

#include "vistage/VGSnapshotImageStore.h"
#include "welkin/WKDisplayManager.h"

#include "toolkit/TKScreen.h"

#include "dispatch/RunLoop.h"

#include "foundation/FileManager.h"
#include "foundation/Log.h"
#include "foundation/ResourceDirectory.h"
#include "foundation/StandardErrorLogSink.h"
#include "foundation/UserDefaults.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

void fail(const std::string& why) {
    std::fprintf(stderr, "ks_bench: %s\n", why.c_str());
    std::exit(1);
}

// The command line the program would have been given, kept for the life of the process.
struct CommandLine {
    std::vector<std::string> words;
    std::vector<char*> pointers;

    explicit CommandLine(std::vector<std::string> given) : words(std::move(given)) {
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
    }
    int count() const { return static_cast<int>(words.size()); }
};

std::unique_ptr<ShellProcess>& bootedProcess() {
    static std::unique_ptr<ShellProcess> process;
    return process;
}

} // namespace

BenchDevice& BenchDevice::current() {
    static BenchDevice device;
    return device;
}

std::string BenchTemporaryFolder(const char* prefix) {
    const char* const scratch = std::getenv("TMPDIR");
    std::string pattern = std::string(scratch && *scratch == '/' ? scratch : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        fail("cannot make a temporary folder");
    }
    return pattern;
}

namespace {

// Runs the program on the virtual clock in `home`, with the script given, or
// serving its control channel without one.
int runProgram(const BenchDevice& device, const std::string& home, const std::optional<std::string>& script) {
    static std::optional<BenchProfile> profile;
    std::string deviceArgument = device.device;
    if (device.applications > 0) {
        profile.emplace(device.device, device.applications);
        deviceArgument = profile->path();
    }
    // Past setup, as a device that is in use.
    FileManager::setHomeDirectory(home);
    UserDefaults::forDomain(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))
        ->setObjectForKey(true, "SetupDone");
    // The figures are the shell's own, not the terminal's.
    Log::removeSink(Log::standardErrorSink());
    std::vector<std::string> words{"kestrine", "--device", deviceArgument, "--home", home, "--virtual-time"};
    if (script) {
        words.insert(words.end(), {"--script", *script});
    }
    static std::optional<CommandLine> commandLine;
    commandLine.emplace(std::move(words));
    ProgramOptions options;
    options.home = home;
    options.virtualTime = true;
    options.script = script;
    bootedProcess() = std::make_unique<ShellProcess>(options, commandLine->count(), commandLine->pointers.data());
    return bootedProcess()->run();
}

} // namespace

bool BenchShell::boot(const BenchDevice& device, const std::string& home) {
    // A script without commands: the program stops at "ready".
    const std::string script = FileManager::join(home, "boot.script");
    if (FileManager::writeAtomically(script, std::string())) {
        return false;
    }
    return runProgram(device, home, script) == EXIT_SUCCESS;
}

int BenchShell::serve(const BenchDevice& device, const std::string& home) {
    return runProgram(device, home, std::nullopt);
}

BenchShell& BenchShell::shared() {
    static BenchShell shell(BenchDevice::current(), BenchTemporaryFolder("ks-bench-home"));
    return shell;
}

BenchShell::BenchShell(const BenchDevice& device, std::string home) : _home(std::move(home)) {
    if (!boot(device, _home)) {
        fail("the shell did not start");
    }
    _queue = std::make_shared<ControlCommandQueue>(ControlCommandTable::standard());
}

ControlReply BenchShell::run(const std::string& line) {
    std::optional<ControlReply> reply;
    _queue->submit({ControlLine::split(line), _home, [&reply](const ControlReply& answer) { reply = answer; }});
    _queue->runPendingOnVirtualClock();
    return reply.value_or(ControlReply::failure("no reply"));
}

void BenchShell::mustRun(const std::string& line) {
    const ControlReply reply = run(line);
    if (!reply.isOk()) {
        fail("\"" + line + "\": " + reply.text());
    }
}

void BenchShell::showHomeScreen() {
    KSShellServices::current().backlight().backlightController()->turnOnScreenFullyWithBacklightSource(
        KSBacklightChangeSourceBoot);
    RunLoop::runUntilIdle();
    const auto lockScreen = KSShellServices::current().lock().lockScreenManager();
    if (lockScreen->isUILocked()) {
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        lockScreen->unlockUIFromSourceWithOptions(KSUnlockSource::Keyboard, {});
    }
    mustRun("advance 1");
}

std::vector<std::string> BenchShell::applicationIconTaps() {
    std::vector<std::string> taps;
    for (const BenchIcon& icon : icons()) {
        if (icon.identifier.rfind("com.", 0) == 0) {
            taps.push_back("touch " + std::to_string(icon.x) + " " + std::to_string(icon.y));
        }
    }
    return taps;
}

void BenchShell::launchAndGoHome(const std::string& tap) {
    mustRun(tap);
    mustRun("advance 2");
    mustRun("press home");
    mustRun("advance 2");
}

void BenchShell::waitForSnapshotFiles() {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        if (const std::shared_ptr<VGSnapshotImageStore> store = host->snapshotImages()) {
            store->waitUntilWritten();
        }
    }
}

std::vector<BenchIcon> BenchShell::icons() {
    std::vector<BenchIcon> icons;
    const ControlReply reply = run("dump icons");
    for (const std::string& line : reply.body()) {
        const std::size_t space = line.find(' ');
        const std::size_t frame = line.find(" frame ");
        double x = 0, y = 0, width = 0, height = 0;
        if (space != std::string::npos && frame != std::string::npos &&
            std::sscanf(line.c_str() + frame, " frame {{%lf, %lf}, {%lf, %lf}}", &x, &y, &width, &height) == 4) {
            icons.push_back({line.substr(0, space), x + width / 2, y + height / 2});
        }
    }
    return icons;
}

std::shared_ptr<TKScreen> BenchShell::mainScreen() {
    const auto displays = WKDisplayManager::sharedInstance();
    return displays->screenForDisplay(displays->mainDisplay());
}

BenchProfile::BenchProfile(const std::string& base, int applications) : _folder(BenchTemporaryFolder("ks-bench-profile")) {
    const std::optional<std::string> resources = ResourceDirectory::path();
    if (!resources) {
        fail("no resources folder: " + ResourceDirectory::missingAdvice());
    }
    namespace fs = std::filesystem;
    _path = FileManager::join(_folder, base);
    std::error_code error;
    fs::copy(fs::path(*resources) / "devices" / base, _path, fs::copy_options::recursive, error);
    if (error) {
        fail("cannot copy the " + base + " profile: " + error.message());
    }
    for (int number = 0; number < applications; ++number) {
        char identifier[32];
        std::snprintf(identifier, sizeof identifier, "com.example.bench%04d", number);
        const std::string folder = FileManager::join(FileManager::join(_path, "Applications"), identifier);
        const std::string info = std::string("<plist version=\"1.0\"><dict>") +
                                 "<key>BundleIdentifier</key><string>" + identifier + "</string>" +
                                 "<key>BundleDisplayName</key><string>Bench " + std::to_string(number) +
                                 "</string><key>BundleExecutable</key><string>Bench</string>" +
                                 "<key>BundleVersion</key><string>1.0</string></dict></plist>\n";
        const std::string application = "<plist version=\"1.0\"><dict><key>Type</key><integer>2</integer>"
                                        "</dict></plist>\n";
        if (FileManager::createDirectory(folder) ||
            FileManager::writeAtomically(FileManager::join(folder, "Info.plist"), info) ||
            FileManager::writeAtomically(FileManager::join(folder, "Application.plist"), application)) {
            fail("cannot write the profile's applications");
        }
    }
}

BenchProfile::~BenchProfile() {
    FileManager::removeItem(_folder);
}
