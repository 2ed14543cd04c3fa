#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// One command of kestrinectl: its name, its usage line (after "kestrinectl ")
// and the function that runs it with the arguments after its name and answers
// the exit status.
struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(const std::vector<std::string>& arguments);
};

// Exit statuses besides 0.
constexpr int kExitFailure = 1; // the command could not do its work
constexpr int kExitUsage = 2;   // the command line is wrong

// Writes "kestrinectl: <message>" to standard error and answers `status`.
inline int failure(const std::string& message, int status) {
    std::fprintf(stderr, "kestrinectl: %s\n", message.c_str());
    return status;
}
