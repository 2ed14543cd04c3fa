#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

// The built kestrine, started for one test and ended with it; its standard
// error goes to "kestrine-stderr.txt" in the test's home.
class RunningKestrine {
public:
    explicit RunningKestrine(const std::vector<std::string>& arguments);
    ~RunningKestrine();
    RunningKestrine(const RunningKestrine&) = delete;
    RunningKestrine& operator=(const RunningKestrine&) = delete;

    // Reads what the program prints up to its "ready" line: false when it ends first.
    bool waitUntilReady();
    // Ends the program (its supervisor passes the signal on) and answers its wait status.
    int stop();

private:
    pid_t _pid = -1;
    FILE* _output = nullptr;
};
