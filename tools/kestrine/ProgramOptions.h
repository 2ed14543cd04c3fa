#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProgramOptionsParse;

// The command line of kestrine:
//
//   kestrine [--device NAME|FOLDER] [--home FOLDER] [--set-up] [--virtual-time] [--script FILE] [--window]
//
// "--device" is read by the system application's main (an embedded profile by
// name, a profile folder by path; "phone" by default); the others are the
// program's. "--set-up" starts a device that is already set up, as if its
// setup application had run to its end. "--window" shows the device in desktop
// windows (as the profile's "Window" setting does). Paths are made absolute
// from the working folder.
struct ProgramOptions {
    static constexpr const char* kUsage =
        "usage: kestrine [--device NAME|FOLDER] [--home FOLDER] [--set-up] [--virtual-time] [--script FILE] "
        "[--window]";
    // What `kestrine --help` prints: the usage, each option and where the rest is told.
    static constexpr const char* kHelp =
        "usage: kestrine [--device NAME|FOLDER] [--home FOLDER] [--set-up] [--virtual-time] [--script FILE] "
        "[--window]\n"
        "\n"
        "Runs the shell of one simulated device and serves its control socket.\n"
        "\n"
        "  --device NAME|FOLDER  an embedded device profile (phone, the default, or tablet),\n"
        "                        or a profile folder\n"
        "  --home FOLDER         the device's data folder, made on first use; by default\n"
        "                        $XDG_DATA_HOME/kestrine, else ~/.local/share/kestrine\n"
        "  --set-up              start a new device as one already set up\n"
        "  --virtual-time        run on the virtual clock: time moves only when a command\n"
        "                        moves it, and runs are deterministic\n"
        "  --script FILE         run the file's commands in order, then exit with the status\n"
        "                        of the last one that failed\n"
        "  --window              show the device in a desktop window\n"
        "  -h, --help            print this text\n"
        "\n"
        "Once started the program prints \"ready <control socket path>\"; kestrinectl talks to\n"
        "that socket. The commands, scripts and the window are described in docs/control.md.";

    std::string home;
    bool setUp = false;
    bool virtualTime = false;
    bool window = false;
    std::optional<std::string> script;
    bool helpRequested = false;

    // `arguments` are those after the program's name.
    static ProgramOptionsParse parse(const std::vector<std::string>& arguments);
};

struct ProgramOptionsParse {
    std::optional<ProgramOptions> options;
    std::string error;
};
