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
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return "cannot start " + arguments.front() + ": " + std::strerror(error);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::string("cannot wait for the program: ") + std::strerror(errno);
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The script's own error lines from the program's log ("<script>:<line>: error ...").
std::vector<std::string> scriptErrors(const std::string& logPath, const std::string& scriptPath) {
    std::vector<std::string> errors;
    std::optional<FileManager::Bytes> log = FileManager::readFile(logPath, StoredFileKind::Other);
    if (!log) {
        return errors;
    }
    std::istringstream stream(std::string(log->begin(), log->end()));
    for (std::string line; std::getline(stream, line);) {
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
        if (std::find(script.shots.begin(), script.shots.end(), entry.name) == script.shots.end()) {
            stale.push_back(entry.name);
        }
    }
    std::sort(stale.begin(), stale.end());
    return stale;
}

} // namespace

int JourneyRun::run(const JourneyScript& script, const Options& options) {
    const std::string& output = options.outputFolder;
    FileManager::removeItem(output);
    if (auto error = FileManager::createDirectory(output)) {
        std::printf("journey %s: cannot make %s: %s\n", script.name.c_str(), output.c_str(), error->c_str());
        return 1;
    }
    const std::string scriptCopy = FileManager::join(output, script.name + ".ks");
    if (auto error = FileManager::writeAtomically(
            scriptCopy, *FileManager::readFile(script.path, StoredFileKind::Other))) {
        std::printf("journey %s: cannot copy the script: %s\n", script.name.c_str(), error->c_str());
        return 1;
    }
    const std::string logPath = FileManager::join(output, "log.txt");
    const std::string outputPath = FileManager::join(output, "output.txt");
    // A fresh home of a short path: the program's sockets live in it, and socket paths are short.
    char homeTemplate[] = "/tmp/journey-XXXXXX";
    if (!::mkdtemp(homeTemplate)) {
        std::printf("journey %s: cannot make a home: %s\n", script.name.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string home = homeTemplate;
    std::vector<std::string> arguments = {options.kestrinePath, "--device", script.device, "--home", home,
                                          "--virtual-time"};
    if (script.setUp) {
        arguments.push_back("--set-up");
    }
    arguments.insert(arguments.end(), {"--script", scriptCopy});
    std::variant<int, std::string> status = runProgram(arguments, outputPath, logPath);
    FileManager::removeItem(home);
    if (auto* error = std::get_if<std::string>(&status)) {
        std::printf("journey %s: %s\n", script.name.c_str(), error->c_str());
        return 1;
    }
    bool passed = true;
    if (const int exit = std::get<int>(status); exit != 0) {
        std::printf("journey %s: kestrine ended with status %d (its output: %s, its log: %s)\n",
                    script.name.c_str(), exit, outputPath.c_str(), logPath.c_str());
        for (const std::string& line : scriptErrors(logPath, scriptCopy)) {
            std::printf("  %s\n", line.c_str());
        }
        passed = false;
    }
    const bool updating = TKGoldenImage::isUpdatingGoldens();
    if (updating && !passed) {
        std::printf("journey %s: its goldens are not recorded while it fails\n", script.name.c_str());
        return 1;
    }
    const std::string goldens = FileManager::join(options.goldensFolder, script.name);
    if (updating && !script.shots.empty()) {
        FileManager::createDirectory(goldens);
    }
    ::setenv("KS_GOLDEN_OUTPUT_DIR", output.c_str(), 1);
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
    if (!passed) {
        return 1;
    }
    std::printf("journey %s: passed, %zu %s\n", script.name.c_str(), script.shots.size(),
                script.shots.size() == 1 ? "shot" : "shots");
    return 0;
}
