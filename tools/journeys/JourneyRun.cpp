/*
 * Runs a journey script through the program as a child process and judges the result by exit
 * status, golden pictures and repeatability. The first run writes its shots straight into the
 * output folder, where they are compared with the goldens and later serve as the reference for the
 * repeated runs. Child processes run one at a time, each waited for before its files are read.
 * Problems are printed as they are found, and a single pass flag carries the verdict to the end,
 * so one call can report several failures.
 */
#include "JourneyRun.h"

#include "graphics/PNGCodec.h"
#include "graphics/TKGoldenImage.h"

#include "foundation/FileManager.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

// The program's exit status (128 plus the signal that ended it), or why it did not start.
std::variant<int, std::string> runProgram(const std::vector<std::string>& arguments,
                                          const std::string& outputPath, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With standard input on /dev/null the program reads end of file at once instead of waiting on
    // the caller's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The array borrows the characters of `arguments`, which must stay unchanged until the spawn
    // returns. posix_spawn takes non-const pointers, hence the cast, and finds the end of the
    // array by the null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno is not consulted here. It does not
    // search PATH: the first argument must be the path of the program.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return "cannot start " + arguments.front() + ": " + std::strerror(error);
    }
    int status = 0;
    // A signal handled by this process can interrupt the wait with EINTR while the child still
    // runs, so the wait is repeated; any other error ends it.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string("cannot wait for the program: ") + std::strerror(errno);
        }
    }
    // A normal exit with 3 gives 3, while a child ended by signal 11 gives 128 + 11 = 139, so
    // death by a signal is never taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The script's own error lines from the program's log ("<script>:<line>: error ...").
std::vector<std::string> scriptErrors(const std::string& logPath, const std::string& scriptPath) {
    std::vector<std::string> errors;
    // The lines only add detail to a failure already reported, so an unreadable log simply yields
    // none.
    std::optional<FileManager::Bytes> log = FileManager::readFile(logPath, StoredFileKind::Other);
    if (!log) {
        return errors;
    }
    std::istringstream stream(std::string(log->begin(), log->end()));
    for (std::string line; std::getline(stream, line);) {
        // The prefix must be the path the program was given, that of the copied script and not of
        // the original. The colon keeps out longer paths that merely begin the same way.
        if (line.starts_with(scriptPath + ":")) {
            errors.push_back(line);
        }
    }
    return errors;
}

// Goldens of shots the script no longer takes.
std::vector<std::string> staleGoldens(const JourneyScript& script, const std::string& goldens) {
    std::vector<std::string> stale;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(goldens)) {
        // Names are compared whole, so any entry in the goldens folder that is not the name of a
        // shot counts as stale.
        if (std::find(script.shots.begin(), script.shots.end(), entry.name) == script.shots.end()) {
            stale.push_back(entry.name);
        }
    }
    // Sorting makes the report's order independent of the order in which the directory is listed.
    std::sort(stale.begin(), stale.end());
    return stale;
}

// Runs the script once over a fresh home, with the script copied into `folder` so that its
// screenshots land there: the program's exit status, or why it could not run.
std::variant<int, std::string> runScriptIn(const JourneyScript& script, const std::string& kestrinePath,
                                           const std::string& folder) {
    const std::string scriptCopy = FileManager::join(folder, script.name + ".ks");
    const std::optional<FileManager::Bytes> text = FileManager::readFile(script.path, StoredFileKind::Other);
    if (!text) {
        return "cannot read the script " + script.path;
    }
    if (auto error = FileManager::writeAtomically(scriptCopy, *text)) {
        return "cannot copy the script: " + *error;
    }
    // A fresh home of a short path: the program's sockets live in it, and socket paths are short.
    char homeTemplate[] = "/tmp/journey-XXXXXX";
    // mkdtemp replaces the six X characters in place with a unique suffix, so the template has to
    // be a writable array and not a string literal.
    if (!::mkdtemp(homeTemplate)) {
        return std::string("cannot make a home: ") + std::strerror(errno);
    }
    const std::string home = homeTemplate;
    std::vector<std::string> arguments = {kestrinePath, "--device", script.device, "--home", home,
                                          "--virtual-time"};
    if (script.setUp) {
        arguments.push_back("--set-up");
    }
    arguments.insert(arguments.end(), {"--script", scriptCopy});
    // The result is held rather than returned at once, so that the home is removed whether the
    // program passed, failed or did not start.
    std::variant<int, std::string> status = runProgram(arguments, FileManager::join(folder, "output.txt"),
                                                       FileManager::join(folder, "log.txt"));
    FileManager::removeItem(home);
    return status;
}

// Whether the run's status is 0; says why not otherwise.
bool reportStatus(const JourneyScript& script, const std::string& folder,
                  const std::variant<int, std::string>& status) {
    if (const auto* error = std::get_if<std::string>(&status)) {
        std::printf("journey %s: %s\n", script.name.c_str(), error->c_str());
        return false;
    }
    const int exit = std::get<int>(status);
    if (exit == 0) {
        return true;
    }
    const std::string logPath = FileManager::join(folder, "log.txt");
    std::printf("journey %s: kestrine ended with status %d (its output: %s, its log: %s)\n", script.name.c_str(),
                exit, FileManager::join(folder, "output.txt").c_str(), logPath.c_str());
    // This has to build the same path as the copy made by runScriptIn, since the log's lines are
    // matched against it.
    for (const std::string& line : scriptErrors(logPath, FileManager::join(folder, script.name + ".ks"))) {
        std::printf("  %s\n", line.c_str());
    }
    return false;
}

// Runs the script again in "run-<n>" and checks that each of its shots is the first run's, byte
// for byte; a shot that differs is copied beside the first's as "<shot>-run-<n>.png".
bool runsTheSameAgain(const JourneyScript& script, const std::string& kestrinePath, const std::string& output,
                      int run) {
    const std::string runName = "run-" + std::to_string(run);
    const std::string folder = FileManager::join(output, runName);
    // The folder lies inside the output folder, so the clearing at the start of a journey removes
    // the repeated runs' files as well.
    if (auto error = FileManager::createDirectory(folder)) {
        std::printf("journey %s: cannot make %s: %s\n", script.name.c_str(), folder.c_str(), error->c_str());
        return false;
    }
    if (!reportStatus(script, folder, runScriptIn(script, kestrinePath, folder))) {
        return false;
    }
    bool same = true;
    for (const std::string& shot : script.shots) {
        const std::optional<FileManager::Bytes> first =
            FileManager::readFile(FileManager::join(output, shot), StoredFileKind::Other);
        const std::optional<FileManager::Bytes> again =
            FileManager::readFile(FileManager::join(folder, shot), StoredFileKind::Other);
        // A shot missing from either run counts as a difference, even when it is missing from
        // both.
        if (first && again && *first == *again) {
            continue;
        }
        same = false;
        // For run 2, "home.png" is kept as "home-run-2.png", next to the first run's picture.
        const std::string stem = shot.ends_with(".png") ? shot.substr(0, shot.size() - 4) : shot;
        const std::string kept = FileManager::join(output, stem + "-" + runName + ".png");
        if (again) {
            FileManager::writeAtomically(kept, *again);
        }
        std::printf("journey %s: shot %s of run %d is not the first run's, byte for byte%s%s\n",
                    script.name.c_str(), shot.c_str(), run, again ? ": see " : " (it took none)",
                    again ? kept.c_str() : "");
    }
    return same;
}

} // namespace

int JourneyRun::run(const JourneyScript& script, const Options& options) {
    const std::string& output = options.outputFolder;
    // Clearing comes before the run so that a shot left by an earlier journey cannot stand in for
    // one the script failed to take now.
    FileManager::removeItem(output);
    if (auto error = FileManager::createDirectory(output)) {
        std::printf("journey %s: cannot make %s: %s\n", script.name.c_str(), output.c_str(), error->c_str());
        return 1;
    }
    const std::variant<int, std::string> status = runScriptIn(script, options.kestrinePath, output);
    // Without an exit status there is nothing to compare, so the journey ends here. A nonzero
    // status goes on instead, and outside update mode the shots that were taken are still checked.
    if (std::holds_alternative<std::string>(status)) {
        reportStatus(script, output, status);
        return 1;
    }
    bool passed = reportStatus(script, output, status);
    const bool updating = TKGoldenImage::isUpdatingGoldens();
    // This return comes before any golden is written or removed, so a failing script leaves the
    // recorded goldens as they were.
    if (updating && !passed) {
        std::printf("journey %s: its goldens are not recorded while it fails\n", script.name.c_str());
        return 1;
    }
    const std::string goldens = FileManager::join(options.goldensFolder, script.name);
    if (updating && !script.shots.empty()) {
        FileManager::createDirectory(goldens);
    }
    ::setenv("KS_GOLDEN_OUTPUT_DIR", output.c_str(), 1);
    // A bad shot clears the flag and the loop moves on, so one journey reports on all of its
    // shots.
    for (const std::string& shot : script.shots) {
        const std::string shotPath = FileManager::join(output, shot);
        std::optional<FileManager::Bytes> bytes = FileManager::readFile(shotPath, StoredFileKind::Other);
        if (!bytes) {
            std::printf("journey %s: the script took no shot %s\n", script.name.c_str(), shot.c_str());
            passed = false;
            continue;
        }
        auto decoded = PNGCodec::decode(*bytes);
        if (auto* reason = std::get_if<std::string>(&decoded)) {
            std::printf("journey %s: the shot %s is unreadable: %s\n", script.name.c_str(), shot.c_str(),
                        reason->c_str());
            passed = false;
            continue;
        }
        // The virtual clock makes every run draw the same pixels.
        const TKGoldenImage::Comparison comparison = TKGoldenImage::compareWithGoldenFile(
            std::get<PNGCodec::DecodedImage>(decoded).pixels, FileManager::join(goldens, shot), {0, 0});
        if (!comparison.matches) {
            std::printf("journey %s: shot %s: %s\n", script.name.c_str(), shot.c_str(),
                        comparison.message.c_str());
            passed = false;
        } else if (updating) {
            std::printf("journey %s: %s\n", script.name.c_str(), comparison.message.c_str());
        }
    }
    // A golden without a shot is deleted when updating and fails the journey otherwise, which
    // keeps the folder in step with the script.
    for (const std::string& stale : staleGoldens(script, goldens)) {
        const std::string stalePath = FileManager::join(goldens, stale);
        if (updating) {
            FileManager::removeItem(stalePath);
            std::printf("journey %s: removed %s, which the script no longer takes\n", script.name.c_str(),
                        stalePath.c_str());
        } else {
            std::printf("journey %s: the golden %s has no screenshot line in the script\n",
                        script.name.c_str(), stalePath.c_str());
            passed = false;
        }
    }
    // The run above was number 1, so 3 runs add "run-2" and "run-3", and a single run skips the
    // loop. The first failure stops the repeats.
    for (int run = 2; passed && run <= options.runs; ++run) {
        passed = runsTheSameAgain(script, options.kestrinePath, output, run);
    }
    if (!passed) {
        return 1;
    }
    // The temporary string behind the last argument lives until the whole printf call ends, so its
    // characters are still valid while they are printed.
    std::printf("journey %s: passed, %zu %s%s\n", script.name.c_str(), script.shots.size(),
                script.shots.size() == 1 ? "shot" : "shots",
                options.runs > 1 ? (", the same in " + std::to_string(options.runs) + " runs").c_str() : "");
    return 0;
}
