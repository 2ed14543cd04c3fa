#include "RunningKestrine.h"

#include "harness/TestEnvironment.h"

#include "foundation/FileManager.h"

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

RunningKestrine::RunningKestrine(const std::vector<std::string>& arguments) {
    int output[2];
    if (::pipe(output) != 0) {
        return;
    }
    const std::string errors = FileManager::join(TestEnvironment::home(), "kestrine-stderr.txt");
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        const int errorFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(errorFile, STDERR_FILENO);
        ::close(output[0]);
        std::vector<char*> argv{const_cast<char*>(KESTRINE_PATH)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(KESTRINE_PATH, argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    _output = ::fdopen(output[0], "r");
}

RunningKestrine::~RunningKestrine() {
    stop();
    if (_output) {
        std::fclose(_output);
    }
}

bool RunningKestrine::waitUntilReady() {
    char line[4096];
    while (_output && std::fgets(line, sizeof line, _output)) {
        if (std::string(line).starts_with("ready ")) {
            return true;
        }
    }
    return false;
}

int RunningKestrine::stop() {
    if (_pid <= 0) {
        return -1;
    }
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _pid = -1;
    return status;
}
