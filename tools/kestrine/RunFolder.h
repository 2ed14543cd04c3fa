#pragma once

#include <optional>
#include <string>

// The home's run folder ("<home>/Run"): what lasts while the simulated device
// is up, across restarts of the shell (the control socket, the event server's
// state), and is gone after a reboot. Only its owner may enter it.
class RunFolder {
public:
    explicit RunFolder(const std::string& home);

    const std::string& path() const { return _path; }
    const std::string& controlSocketPath() const { return _controlSocketPath; }

    // Makes the home and the run folder (mode 0700) when they are missing.
    // A run folder that is there must be a real folder of this user; one open
    // to others is narrowed to 0700 (logged). Answers why it cannot be used,
    // or nothing.
    std::optional<std::string> prepare() const;
    // Empties the folder, as a boot of the device finds it.
    std::optional<std::string> clear() const;

private:
    std::string _home;
    std::string _path;
    std::string _controlSocketPath;
};
