#pragma once

#include <string>
#include <string_view>

// Where a kestrine keeps its data: the home folder (--home), and in it the
// run folder, which holds what lasts only while the simulated device is up:
// the control socket, and what the event server keeps across restarts of the
// shell. kestrinectl finds a running kestrine by the same paths.
class KestrineHome {
public:
    static constexpr std::string_view kRunFolderName = "Run";
    static constexpr std::string_view kControlSocketName = "kestrine.sock";

    // The per-user data folder: "$XDG_DATA_HOME/kestrine", else
    // "$HOME/.local/share/kestrine"; empty when neither variable is set.
    static std::string defaultFolder();
    static std::string runFolder(const std::string& home);
    static std::string controlSocketPath(const std::string& home);
};
