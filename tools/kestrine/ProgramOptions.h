#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProgramOptionsParse;

// The command line of kestrine:
//
//   kestrine [--device NAME|FOLDER] [--home FOLDER] [--set-up] [--virtual-time] [--script FILE]
//
// "--device" is read by the system application's main (an embedded profile by
// name, a profile folder by path; "phone" by default); the others are the
// program's. "--set-up" starts a device that is already set up, as if its
// setup application had run to its end. Paths are made absolute from the
// working folder.
struct ProgramOptions {
    static constexpr const char* kUsage =
        "usage: kestrine [--device NAME|FOLDER] [--home FOLDER] [--set-up] [--virtual-time] [--script FILE]";

    std::string home;
    bool setUp = false;
    bool virtualTime = false;
    std::optional<std::string> script;
    bool helpRequested = false;

    // `arguments` are those after the program's name.
    static ProgramOptionsParse parse(const std::vector<std::string>& arguments);
};

struct ProgramOptionsParse {
    std::optional<ProgramOptions> options;
    std::string error;
};
