#pragma once

#include <string>
#include <vector>

// Every command of the control language ("kestrinectl [--home FOLDER] press
// home"): read here by the same syntax the program uses, relative paths made
// absolute from the working folder, then sent over the control socket of the
// kestrine running with that home. The reply's text goes to standard output,
// an error to standard error; the exit status is 0, 1 when the command failed
// or kestrine is not running, 2 when the command line is wrong.
class ControlCommand {
public:
    // `home` empty: the default per-user home. `words` start with the command's name.
    static int run(const std::string& home, const std::vector<std::string>& words);
};
