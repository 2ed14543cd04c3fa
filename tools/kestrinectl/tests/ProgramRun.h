#pragma once

#include <string>

// A finished run of kestrinectl: its exit status and what it printed.
struct ProgramRun {
    int status;
    std::string output;
    std::string errors;
};

// Runs kestrinectl with `arguments` (already quoted for the shell) in the
// working folder `folder` (the test's own when empty).
ProgramRun runKestrinectl(const std::string& arguments, const std::string& folder = {});

// `text` in single quotes for the shell.
std::string quoted(const std::string& text);

// The home of the kestrine a test runs: "home" in the test's own folder.
std::string kestrineHome();

// Tells the device in kestrineHome() that its setup assistant has run, so that
// it starts on its lock screen: false when the preferences cannot be written.
bool markKestrineHomeSetUp();

// Runs "kestrinectl --home <kestrineHome()> COMMAND" in `folder`.
ProgramRun control(const std::string& command, const std::string& folder = {});
