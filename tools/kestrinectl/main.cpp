/*
 * Takes an optional leading --home off the command line, then chooses by the first word left: the
 * control command catalogue, the icon-state command, or the table of local commands. The catalogue
 * is asked first, so a name it holds wins over the others. The exit code is that of the chosen
 * command; a line that matches none prints the usage and returns the usage code.
 */
#include "Command.h"
#include "ControlCommand.h"
#include "IconStateCommand.h"
#include "PlistCommand.h"
#include "SelfCheckCommand.h"

#include "kestrine/protocol/ControlCommandCatalog.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr Command kCommands[] = {
    {PlistCommand::kName, PlistCommand::kUsage, &PlistCommand::run},
    {SelfCheckCommand::kName, SelfCheckCommand::kUsage, &SelfCheckCommand::run},
};

constexpr std::string_view kHomeOption = "--home";

int usage() {
    std::fputs("usage:\n", stderr);
    for (const auto& command : kCommands) {
        std::fprintf(stderr, "  kestrinectl %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    std::fprintf(stderr, "  kestrinectl %.*s\n", static_cast<int>(IconStateCommand::kUsage.size()),
                 IconStateCommand::kUsage.data());
    std::fputs(
        "control commands, sent to the kestrine running with the home (the per-user one by default):\n",
        stderr);
    for (const ControlCommandSyntax& syntax : ControlCommandCatalog::all()) {
        std::fprintf(stderr, "  kestrinectl [--home FOLDER] %s\n", syntax.usage().c_str());
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string home;
    if (!arguments.empty() && arguments.front() == kHomeOption) {
        // An empty folder is refused, so from here on an empty home can only mean that the option
        // was not given.
        if (arguments.size() < 2 || arguments[1].empty()) {
            std::fprintf(stderr, "kestrinectl: --home needs a folder\n");
            return usage();
        }
        home = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.empty()) {
        return usage();
    }
    const std::string& name = arguments.front();
    // Control commands get the whole list with their name in front; the others get only what
    // follows it.
    if (ControlCommandCatalog::find(name)) {
        return ControlCommand::run(home, arguments);
    }
    if (name == IconStateCommand::kName) {
        return IconStateCommand::run(home, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    for (const auto& command : kCommands) {
        if (command.name == name) {
            // "--home /h selfcheck" stops here, while "selfcheck --home /h" gets through, since
            // that command reads the option itself.
            if (!home.empty()) {
                std::fprintf(stderr,
                             "kestrinectl: --home goes with control commands; %s takes no --home there\n",
                             name.c_str());
                return usage();
            }
            return command.run(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        }
    }
    std::fprintf(stderr, "kestrinectl: unknown command \"%s\"\n", name.c_str());
    return usage();
}
