/*
 * Builds shell command lines for kestrinectl and runs each to its end through popen. Standard
 * output comes back through the pipe, while standard error goes by way of a file in the test's
 * home.
 */
#include "ProgramRun.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <cstdio>

#include <sys/wait.h>

ProgramRun runKestrinectl(const std::string& arguments, const std::string& folder) {
    const std::string errors = FileManager::join(TestEnvironment::home(), "stderr.txt");
    // The redirection empties the file at each run, so the errors are of this run alone. If the cd
    // fails, the program is not started.
    const std::string command = (folder.empty() ? "" : "cd " + quoted(folder) + " && ") +
                                quoted(KESTRINECTL_PATH) + " " + arguments + " 2>" + quoted(errors);
    ProgramRun run{-1, "", ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // An end that is not a normal exit gives -1, as does a pipe that cannot be opened.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose, when the program has finished writing it.
    auto bytes = FileManager::readFile(errors, StoredFileKind::Other);
    run.errors = bytes ? std::string(bytes->begin(), bytes->end()) : "";
    return run;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string kestrineHome() {
    return FileManager::join(TestEnvironment::home(), "home");
}

bool markKestrineHomeSetUp() {
    // The preferences of the device's setup assistant, which say it has run.
    const std::string preferences =
        FileManager::join(kestrineHome(), "Library/Preferences/com.orvane.mauvelgreetel.plist");
    // Both calls answer an error when they fail, hence the negations.
    return !FileManager::createDirectory(FileManager::deletingLastPathComponent(preferences)) &&
           !PropertyList::writeFile(Value{{"SetupDone", Value(true)}}, preferences, PropertyList::Format::XML);
}

ProgramRun control(const std::string& command, const std::string& folder) {
    return runKestrinectl("--home " + quoted(kestrineHome()) + " " + command, folder);
}
