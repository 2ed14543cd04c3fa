// journeys: runs the journeys of the program and pictures them.
//
//   journeys run --kestrine PROGRAM --goldens FOLDER --output FOLDER [--runs N] SCRIPT
//   journeys sheet OUTPUT IMAGE...
#include "ContactSheet.h"
#include "JourneyRun.h"
#include "JourneyScript.h"

#include "graphics/TKFontSet.h"

#include "foundation/FileManager.h"
#include "foundation/ResourceDirectory.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kExitUsage = 2;

int usage() {
    std::fprintf(stderr, "usage: journeys run --kestrine PROGRAM --goldens FOLDER --output FOLDER [--runs N] SCRIPT\n"
                         "       journeys sheet OUTPUT IMAGE...\n");
    return kExitUsage;
}

int runJourney(const std::vector<std::string>& arguments) {
    std::map<std::string, std::string> options;
    std::vector<std::string> positionals;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (arguments[index].starts_with("--")) {
            if (index + 1 == arguments.size()) {
                return usage();
            }
            options[arguments[index]] = arguments[index + 1];
            ++index;
        } else {
            positionals.push_back(arguments[index]);
        }
    }
    const std::string runs = options.contains("--runs") ? options["--runs"] : "1";
    if (positionals.size() != 1 || options.size() != 3 + options.count("--runs") ||
        !options.contains("--kestrine") || !options.contains("--goldens") || !options.contains("--output") ||
        runs.size() != 1 || runs[0] < '1' || runs[0] > '9') {
        return usage();
    }
    auto script = JourneyScript::read(positionals.front());
    if (auto* error = std::get_if<std::string>(&script)) {
        std::printf("%s\n", error->c_str());
        return 1;
    }
    return JourneyRun::run(std::get<JourneyScript>(script),
                           {options["--kestrine"], options["--goldens"], options["--output"], runs[0] - '0'});
}

int makeSheet(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) {
        return usage();
    }
    // Captions are laid out with the program's own fonts, as its screenshots are.
    if (std::optional<std::string> resources = ResourceDirectory::path()) {
        TKFontSet::installConfigurationFile(
            FileManager::join(*resources, std::string(TKFontSet::kResourcePath)));
    }
    std::vector<ContactSheet::Frame> frames;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        frames.push_back({arguments[index], ContactSheet::captionForPath(arguments[index])});
    }
    if (auto error = ContactSheet::write(frames, arguments.front())) {
        std::fprintf(stderr, "journeys sheet: %s\n", error->c_str());
        return 1;
    }
    std::printf("wrote %s (%zu frames)\n", arguments.front().c_str(), frames.size());
    return 0;
}

} // namespace

// Pango keeps fontconfig's patterns cached for the life of the process, and
// fontconfig links their parts by offsets, so a sanitized build's leak checker
// takes them for leaks once a caption has been laid out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "run") {
        return runJourney(arguments);
    }
    if (command == "sheet") {
        return makeSheet(arguments);
    }
    return usage();
}
