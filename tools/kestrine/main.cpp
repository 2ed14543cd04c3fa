/*
 * Reads the command line and, unless it is wrong or asks for help, has a supervisor run the shell
 * in a child process.
 */
#include "ProgramOptions.h"
#include "RunFolder.h"
#include "ShellProcess.h"
#include "Supervisor.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    ProgramOptionsParse parse = ProgramOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parse.options) {
        std::fprintf(stderr, "kestrine: %s\n%s\n", parse.error.c_str(), ProgramOptions::kUsage);
        return 2;
    }
    if (parse.options->helpRequested) {
        std::printf("%s\n", ProgramOptions::kHelp);
        return EXIT_SUCCESS;
    }
    const ProgramOptions& options = *parse.options;
    // The callbacks hold references to options, argc and argv, which stay valid because the
    // supervisor runs and ends inside main.
    Supervisor supervisor(RunFolder(options.home), !options.script, [&] {
        return Supervisor::runInChildProcess([&] { return ShellProcess(options, argc, argv).run(); });
    });
    return supervisor.run();
}
