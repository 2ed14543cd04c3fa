#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The device's writer of problem logs: each is stored with its type and name
// and kept for reading back (the writer keeps them for the process), and
// logged ("com.orvane.diagnostics", "ProblemLog") with its size. A write may
// fail (simulated). A registry singleton; safe from any thread.
class DiagnosticReports final : public Object {
public:
    enum class ProblemType : std::uint8_t { LowBattery };

    struct ProblemLog {
        ProblemType type;
        std::string name;
        std::string contents;
    };

    static std::shared_ptr<DiagnosticReports> sharedInstance();

    // Answers false when the log could not be written.
    bool writeProblemLog(ProblemType type, std::string name, std::string contents);
    // Oldest first.
    std::vector<ProblemLog> problemLogs() const;

    // Simulation: the writes that follow fail.
    void setWritesFail(bool fail);

private:
    mutable std::mutex _mutex;
    std::vector<ProblemLog> _logs;
    bool _writesFail = false;
};
