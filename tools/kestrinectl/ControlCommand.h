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

    // The home folder `home` names (the default one when empty), or empty
    // once the reason is on standard error.
    static std::string homeFolder(const std::string& home);
    // A connection to the control socket of the kestrine running with the
    // home `folder`, or -1 once the reason is on standard error.
    static int connect(const std::string& folder);
    // Sends `line` and reads its reply: with `print`, its body and text go to
    // standard output; an error goes to standard error. Answers the exit status.
    static int exchange(int descriptor, const std::string& line, bool print);
};
