/*
 * Carries out the control commands that install, remove and crash applications and that make a
 * running one play music or video. Each handler checks its arguments and fails the invocation at
 * once when the request cannot be met. Installing, removing and crashing finish later: an observer
 * is registered, the change is started, and the observer's report is passed to the main queue,
 * where the reply is given. These observers and the queued blocks of a profile read hold the
 * invocation weakly, so a command that is gone by then gets no reply. Playback commands set their
 * state directly and need no observer.
 */
#include "commands/ApplicationCommands.h"

#include "ControlInvocation.h"

#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSRootFolder.h"
#include "multitasking/KSPIPController.h"

#include "hoverglass/HGPictureInPictureApplication.h"
#include "hoverglass/HGPictureInPictureController.h"

#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include "foundation/ResourceDirectory.h"
#include "simulator/DeviceProfileReader.h"
#include "simulator/SimulatedDevice.h"
#include "simulator/SimulatedNowPlaying.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Object.h"

#include <algorithm>
#include <functional>

namespace {

// A report can carry several applications, so the one waited for is searched for by its
// identifier.
bool containsBundleIdentifier(const WKApplicationLibraryObserver::Applications& applications,
                              const std::string& bundleIdentifier) {
    return std::any_of(applications.begin(), applications.end(),
                       [&](const auto& info) { return info->bundleIdentifier() == bundleIdentifier; });
}

// Why the home screen's layout, changed since it was last kept, could not be
// kept; nothing when it was, or when it has not changed.
std::optional<std::string> unkeptLayoutError() {
    // Early in the launch parts of this chain may not exist yet; a missing controller, model or
    // root folder counts as nothing to keep.
    const std::shared_ptr<KSIconController> icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    if (!icons || !icons->model() || !icons->model()->rootFolder() ||
        !icons->model()->rootFolder()->isIconStateDirty()) {
        return std::nullopt;
    }
    // Changed but without a save error also gives nothing, so the caller reports success.
    return icons->model()->iconStateSaveError();
}

// The reply of a command that changed the installed applications, once the
// shell has laid its icons out for the change.
void finishLibraryChange(ControlInvocation& invocation, const std::string& reply) {
    // The change itself has happened by now, yet the command fails: the text starts with the
    // normal reply, as in "installed a.b, but the home screen's layout could not be kept: ...".
    if (const std::optional<std::string> error = unkeptLayoutError()) {
        invocation.fail(reply + ", but the home screen's layout could not be kept: " + *error);
        return;
    }
    invocation.succeed(reply);
}

// Waits on the library's queue for the report of one application being
// installed or removed, then finishes the command on the main queue.
class LibraryChangeObserver final : public Object, public WKApplicationLibraryObserver {
public:
    // Selects which of the two library callbacks counts; the other is ignored, so an install does
    // not finish on a removal of the same application.
    enum class Change { Install, Removal };

    LibraryChangeObserver(Change change, std::string bundleIdentifier,
                          std::weak_ptr<ControlInvocation> invocation, std::string reply)
        : _change(change), _bundleIdentifier(std::move(bundleIdentifier)), _invocation(std::move(invocation)),
          _reply(std::move(reply)) {}

    void applicationLibraryDidAddApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                              const Applications& applications) override {
        if (_change == Change::Install) {
            report(library, applications);
        }
    }
    void applicationLibraryDidRemoveApplications(const std::shared_ptr<WKApplicationLibrary>& library,
                                                 const Applications& applications) override {
        if (_change == Change::Removal) {
            report(library, applications);
        }
    }

private:
    // Shared end of both callbacks. A report about other applications leaves the observer
    // registered, and it goes on waiting for its own.
    void report(const std::shared_ptr<WKApplicationLibrary>& library, const Applications& applications) {
        if (!containsBundleIdentifier(applications, _bundleIdentifier)) {
            return;
        }
        // Taken off at the first match, so that a later install or removal of the same application
        // cannot answer the command a second time.
        library->removeObserver(this);
        // The shell hears of the change before this observer does, and lays
        // its icons out on the main queue first.
        DispatchQueue::main()->async([invocation = _invocation, reply = _reply] {
            // The block carries copies of the weak reference and the reply instead of this, so it
            // does not depend on the observer still existing. When the invocation is gone, nothing
            // is done.
            if (auto running = invocation.lock()) {
                finishLibraryChange(*running, reply);
            }
        });
    }

    const Change _change;
    const std::string _bundleIdentifier;
    const std::weak_ptr<ControlInvocation> _invocation;
    const std::string _reply;
};

// Finishes the command on the main queue once the process has exited.
class ProcessExitObserver final : public Object, public WKProcessObserver {
public:
    ProcessExitObserver(std::weak_ptr<ControlInvocation> invocation, std::string reply)
        : _invocation(std::move(invocation)), _reply(std::move(reply)) {}

    // An exit is final for a process, so the observer needs no filter and leaves straight away. As
    // with library changes, the queued block holds copies and not the observer itself.
    void processDidExit(const std::shared_ptr<WKProcess>& process) override {
        process->removeObserver(this);
        DispatchQueue::main()->async([invocation = _invocation, reply = _reply] {
            if (auto running = invocation.lock()) {
                running->succeed(reply);
            }
        });
    }

private:
    const std::weak_ptr<ControlInvocation> _invocation;
    const std::string _reply;
};

// The outcome of reading a profile. A null profile means the read failed and error says why; with
// a profile, error is empty, but refusals may still list applications that were left out.
struct ProfileRead {
    std::shared_ptr<const DeviceProfile> profile;
    std::string error;
    // The applications the profile leaves out, and why (DeviceProfileReader::Result::refusals).
    std::vector<std::string> refusals;
};

// Another device profile a new application comes from: an embedded one by
// name, or a profile folder. Safe off the main thread.
ProfileRead profileNamed(const std::string& nameOrFolder) {
    std::string folder = nameOrFolder;
    if (nameOrFolder.find('/') == std::string::npos) {
        // A slash decides the case: "phone" is looked up among the embedded profiles, while
        // "./phone" is used as a folder just as given. A bare name with a leading dot is refused,
        // so ".." cannot lead out of the embedded profiles' folder.
        std::optional<std::string> resources = ResourceDirectory::path();
        if (nameOrFolder.starts_with(".") || !resources) {
            // With no resources folder that is the reason given, even for a name starting with a
            // dot.
            return {nullptr,
                    resources ? "\"" + nameOrFolder + "\" is not the name of an embedded device profile"
                              : "there is no resources folder with the embedded device profiles",
                    {}};
        }
        folder = FileManager::join(
            FileManager::join(*resources, std::string(SimulatedDevice::kEmbeddedProfilesFolderName)),
            nameOrFolder);
    }
    DeviceProfileReader::Result read = DeviceProfileReader::read(folder);
    if (!read) {
        return {
            nullptr, "cannot read the device profile " + nameOrFolder + ": " + read.error.value_or(""), {}};
    }
    // Refused applications do not make the read fail; they travel along so that installFromProfile
    // can explain why one is missing.
    return {std::make_shared<const DeviceProfile>(std::move(*read.profile)), {}, std::move(read.refusals)};
}

// Why the profile left out the application; nothing when it has no word of it.
std::optional<std::string> refusalOfApplication(const ProfileRead& read,
                                                const std::string& bundleIdentifier) {
    // A refusal reads as folder, slash, identifier, colon, space and reason. Because the colon
    // belongs to the prefix, a search for a.b does not match an entry for a.b2; what follows the
    // prefix is returned as the reason.
    const std::string prefix =
        std::string(DeviceProfileReader::kApplicationsFolderName) + "/" + bundleIdentifier + ": ";
    for (const std::string& refusal : read.refusals) {
        if (refusal.starts_with(prefix)) {
            return refusal.substr(prefix.size());
        }
    }
    return std::nullopt;
}

// Second half of install, entered with the device's own profile or with one read in the
// background. It either fails the invocation here or leaves the reply to a LibraryChangeObserver.
void installFromProfile(const std::shared_ptr<ControlInvocation>& invocation, const ProfileRead& read) {
    const std::string bundleIdentifier = invocation->arguments().text("BUNDLEID");
    const std::string profileName = invocation->arguments().text("PROFILE");
    if (!read.profile) {
        invocation->fail(read.error);
        return;
    }
    // Completes the failure text: an empty name gives "the device profile of the device has no
    // application a.b", a given one "the device profile phone has no application a.b".
    const std::string profile = profileName.empty() ? "of the device" : profileName;
    // The result points into the profile, which read keeps alive for the whole call.
    const ApplicationProfile* application = read.profile->applicationWithBundleIdentifier(bundleIdentifier);
    if (!application) {
        const std::optional<std::string> refusal = refusalOfApplication(read, bundleIdentifier);
        invocation->fail("the device profile " + profile +
                         (refusal ? " leaves out " + bundleIdentifier + ": " + *refusal
                                  : " has no application " + bundleIdentifier));
        return;
    }
    std::shared_ptr<WKApplicationLibrary> library = WKApplicationLibrary::sharedInstance();
    // Settled before an observer is registered, since the reply depends on an addition being
    // reported.
    if (library->installedApplicationWithBundleIdentifier(bundleIdentifier)) {
        invocation->fail(bundleIdentifier + " is already installed");
        return;
    }
    auto observer =
        std::make_shared<LibraryChangeObserver>(LibraryChangeObserver::Change::Install, bundleIdentifier,
                                                invocation, "installed " + bundleIdentifier);
    // The invocation is given the observer to keep, while the observer refers back only weakly, so
    // the two do not hold each other alive. The observer has to be registered before the
    // installation starts, or its report could be missed.
    invocation->keepUntilFinished(observer);
    library->addObserver(observer);
    library->installApplication(*application);
}

// The video an application plays: 16:9.
constexpr Size kVideoSize{1920, 1080};

// One identifier may have several processes, some no longer running; the first that runs is taken.
// Null when there is none, which callers turn into a "not running" failure.
std::shared_ptr<WKApplicationProcess> runningProcessForBundleIdentifier(const std::string& bundleIdentifier) {
    for (const auto& process :
         WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier)) {
        if (process->isRunning()) {
            return process;
        }
    }
    return nullptr;
}

} // namespace

std::vector<ControlCommandTable::Entry> ApplicationCommands::entries() {
    return {{"install", &install}, {"remove", &remove}, {"crash", &crash}, {"now-playing", &nowPlaying},
            {"video", &video}};
}

// Without PROFILE the device's own profile is already loaded and the work is done at once.
// Otherwise the read goes to a global queue and its result comes back to the main queue, where the
// library is touched.
void ApplicationCommands::install(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string profileName = invocation->arguments().text("PROFILE");
    if (profileName.empty()) {
        installFromProfile(invocation, {SimulatedDevice::sharedInstance()->profile(), {}, {}});
        return;
    }
    // Another profile's folder is read off the main thread: the shell goes on
    // meanwhile, whatever lies in the folder.
    const std::weak_ptr<ControlInvocation> waiting = invocation;
    // Only the weak reference and the name cross to the other thread. The invocation is not locked
    // until the block is back on the main queue; if it has gone meanwhile, the profile read is
    // dropped.
    DispatchQueue::global()->async([waiting, profileName] {
        ProfileRead read = profileNamed(profileName);
        DispatchQueue::main()->async([waiting, read = std::move(read)] {
            if (const std::shared_ptr<ControlInvocation> running = waiting.lock()) {
                installFromProfile(running, read);
            }
        });
    });
}

// Mirrors installFromProfile: check, register an observer for the removal, then start it. An
// application that is not installed fails here, as no removal would follow to finish the command.
void ApplicationCommands::remove(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string bundleIdentifier = invocation->arguments().text("BUNDLEID");
    std::shared_ptr<WKApplicationLibrary> library = WKApplicationLibrary::sharedInstance();
    if (!library->installedApplicationWithBundleIdentifier(bundleIdentifier)) {
        invocation->fail(bundleIdentifier + " is not installed");
        return;
    }
    auto observer = std::make_shared<LibraryChangeObserver>(
        LibraryChangeObserver::Change::Removal, bundleIdentifier, invocation, "removed " + bundleIdentifier);
    invocation->keepUntilFinished(observer);
    library->addObserver(observer);
    library->removeApplication(bundleIdentifier);
}

void ApplicationCommands::crash(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string bundleIdentifier = invocation->arguments().text("BUNDLEID");
    // The control server lives in the shell's process, so a crash there would take the reply down
    // with it.
    if (bundleIdentifier == WKProcessManager::kSystemApplicationBundleIdentifier) {
        invocation->fail("the shell's own process is not crashed through the control channel");
        return;
    }
    std::shared_ptr<WKApplicationProcess> process = runningProcessForBundleIdentifier(bundleIdentifier);
    if (!process) {
        invocation->fail(bundleIdentifier + " is not running");
        return;
    }
    // The reply is composed before the crash, while the process is at hand, and therefore names
    // the pid that was crashed.
    auto observer = std::make_shared<ProcessExitObserver>(
        invocation, "crashed " + bundleIdentifier + " (pid " + std::to_string(process->pid()) + ")");
    invocation->keepUntilFinished(observer);
    // Registered before crash() so that the exit cannot slip by unobserved.
    process->addObserver(observer);
    process->crash();
}

void ApplicationCommands::nowPlaying(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string bundleIdentifier = invocation->arguments().text("BUNDLEID");
    const auto service = SimulatedNowPlaying::sharedInstance();
    // The word "none" is taken here before any process is looked up; it resets the state to its
    // defaults.
    if (bundleIdentifier == "none") {
        service->setState({});
        // This block holds the invocation strongly, unlike the observers, which keeps it alive
        // until the reply is given.
        invocation->after(0, [invocation] { invocation->succeed("nothing plays"); });
        return;
    }
    const std::shared_ptr<WKApplicationProcess> process = runningProcessForBundleIdentifier(bundleIdentifier);
    if (!process) {
        invocation->fail(bundleIdentifier + " is not running");
        return;
    }
    const ControlArguments& arguments = invocation->arguments();
    const bool paused = arguments.has("--paused");
    // Keeps a missing option apart from an empty one: without --title the title is unset, while
    // --title with an empty text sets it to an empty string.
    const auto given = [&arguments](std::string_view option) {
        return arguments.has(option) ? std::optional<std::string>(arguments.text(option)) : std::nullopt;
    };
    // The whole state is replaced, so a title from an earlier command does not carry over. A
    // paused application still appears with its pid and info, only marked as not playing.
    service->setState({.applicationPID = process->pid(),
                       .applicationIsPlaying = !paused,
                       .info = NowPlayingInfo{.title = given("--title"), .artist = given("--artist")}});
    // The shell hears of it on the main queue; the reply waits for it.
    const std::string text = bundleIdentifier + (paused ? " paused" : " playing");
    invocation->after(0, [invocation, text] { invocation->succeed(text); });
}

// The running application plays a video that may float: it goes into picture
// in picture by itself when the application leaves the screen.
void ApplicationCommands::video(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string bundleIdentifier = invocation->arguments().text("BUNDLEID");
    // Asked first: on a device without a picture in picture controller the command fails whether
    // or not the application runs.
    const auto controller = KSShellServices::current().multitasking().pipController();
    if (!controller) {
        invocation->fail("the device has no picture in picture");
        return;
    }
    const std::shared_ptr<WKApplicationProcess> process = runningProcessForBundleIdentifier(bundleIdentifier);
    if (!process) {
        invocation->fail(bundleIdentifier + " is not running");
        return;
    }
    // The video is tied to the pid of the process found now, with the fixed size of 1920 by 1080.
    // Nothing is waited for, so the success below means that it was added, not that it floats
    // already.
    controller->pictureInPictureController()->addPictureInPictureApplication(
        std::make_shared<HGPictureInPictureApplication>(process->pid(), bundleIdentifier, kVideoSize, true));
    invocation->succeed(bundleIdentifier + " plays a video that may float");
}
