#include "Command.h"
#include "PlistCommand.h"
#include "SelfCheckCommand.h"

#include <cstdio>

namespace {

constexpr Command kCommands[] = {
    {PlistCommand::kName, PlistCommand::kUsage, &PlistCommand::run},
    {SelfCheckCommand::kName, SelfCheckCommand::kUsage, &SelfCheckCommand::run},
};

int usage() {
    std::fputs("usage:\n", stderr);
    for (const auto& command : kCommands) {
        std::fprintf(stderr, "  kestrinectl %.*s\n", static_cast<int>(command.usage.size()),
                     command.usage.data());
    }
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string_view name = argv[1];
    for (const auto& command : kCommands) {
        if (command.name == name) {
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "kestrinectl: unknown command \"%s\"\n", argv[1]);
    return usage();
}
