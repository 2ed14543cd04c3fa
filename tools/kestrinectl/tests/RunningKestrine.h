#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// The built kestrine, started for one test and ended with it; its standard
// error goes to "kestrine-stderr.txt" in the test's home. Its waits are
// bounded, so that a program that hangs fails the test rather than holding it.
class RunningKestrine {
public:
    explicit RunningKestrine(const std::vector<std::string>& arguments);
    ~RunningKestrine();
    RunningKestrine(const RunningKestrine&) = delete;
    RunningKestrine& operator=(const RunningKestrine&) = delete;

    // Reads what the program prints up to its "ready" line: false when it
    // ends first or does not say it within `seconds`.
    bool waitUntilReady(double seconds = 300);
    // Waits for the program to end by itself and answers its wait status;
    // nothing when it is still running after `seconds`.
    std::optional<int> waitForExit(double seconds);
    // Ends the program (its supervisor passes the signal on) and answers its wait status.
    int stop();

private:
    // Reads what the program prints; false at its end or when nothing comes by then.
    bool _readOutput(double deadline);

    pid_t _pid = -1;
    int _output = -1;
    std::string _printed;
};
