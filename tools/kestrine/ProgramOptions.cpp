#include "ProgramOptions.h"

#include "kestrine/protocol/KestrineHome.h"

#include "foundation/FileManager.h"

#include <climits>
#include <unistd.h>
#include <utility>

namespace {

std::string absolute(const std::string& path) {
    if (path.starts_with("/")) {
        return path;
    }
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? FileManager::join(folder, path) : path;
}

} // namespace

ProgramOptionsParse ProgramOptions::parse(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    bool deviceGiven = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            options.helpRequested = true;
            continue;
        }
        if (argument == "--virtual-time") {
            options.virtualTime = true;
            continue;
        }
        if (argument == "--set-up") {
            options.setUp = true;
            continue;
        }
        if (argument != "--device" && argument != "--home" && argument != "--script") {
            return {std::nullopt, "unknown argument \"" + argument + "\""};
        }
        if (index + 1 == arguments.size() || arguments[index + 1].empty()) {
            return {std::nullopt, argument + " needs a value"};
        }
        const std::string& value = arguments[++index];
        const bool repeated = argument == "--device" ? std::exchange(deviceGiven, true)
                              : argument == "--home" ? !options.home.empty()
                                                     : options.script.has_value();
        if (repeated) {
            return {std::nullopt, argument + " is given twice"};
        }
        if (argument == "--home") {
            options.home = absolute(value);
        } else if (argument == "--script") {
            options.script = absolute(value);
        }
    }
    if (options.home.empty()) {
        options.home = KestrineHome::defaultFolder();
        if (options.home.empty()) {
            return {std::nullopt,
                    "there is no per-user data folder (neither XDG_DATA_HOME nor HOME is set): give --home"};
        }
    }
    return {options, {}};
}
