/*
 * Stores problem logs in memory in the order written and announces each one in the diagnostics
 * log. One mutex covers the list and the simulated failure switch, so a write sees one or the
 * other setting throughout.
 */
#include "power/DiagnosticReports.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

namespace {

Logger& problemLogLogger() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.diagnostics", "ProblemLog");
    return logger;
}

} // namespace

std::shared_ptr<DiagnosticReports> DiagnosticReports::sharedInstance() {
    return SharedInstance<DiagnosticReports>::get([] { return std::make_shared<DiagnosticReports>(); });
}

bool DiagnosticReports::writeProblemLog(ProblemType type, std::string name, std::string contents) {
    std::lock_guard lock(_mutex);
    // A failed write leaves no trace: nothing is logged or stored.
    if (_writesFail) {
        return false;
    }
    // Must come before the push, which moves the name and the contents away.
    problemLogLogger().log("Wrote the problem log %{public}@ (%lu bytes)", name,
                           static_cast<unsigned long>(contents.size()));
    _logs.push_back({type, std::move(name), std::move(contents)});
    return true;
}

std::vector<DiagnosticReports::ProblemLog> DiagnosticReports::problemLogs() const {
    std::lock_guard lock(_mutex);
    return _logs;
}

void DiagnosticReports::setWritesFail(bool fail) {
    std::lock_guard lock(_mutex);
    _writesFail = fail;
}
