#pragma once

#include <optional>
#include <string>
#include <string_view>

// The device's store of problem logs: reports that the system writes when
// something went wrong (the battery ran empty, a process hung), kept for the
// user to send in. Each log is one file in the reports folder, named after
// the log and the time it was written. Safe from any thread.
class DiagnosticReports final {
public:
    // <home>/Library/Logs/DiagnosticReports.
    static std::string folder();

    // Stores `contents` as a new log named `name` ("LowBatteryLog"), made
    // unique by the time of writing ("LowBatteryLog-2026-12-21-055516.log",
    // then "-1", "-2" within one second). Answers the path written, or the
    // error when it could not be.
    struct Result {
        std::optional<std::string> path;
        std::optional<std::string> error;
    };
    static Result writeProblemLog(std::string_view name, const std::string& contents);

    // The system's version as reports give it: its build ("14A5261v"), or
    // "unknown" when the device does not tell it.
    static std::string systemVersionDescription();
};
