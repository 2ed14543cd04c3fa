#pragma once

#include "foundation/LogSink.h"

#include <memory>
#include <vector>

class StandardErrorLogSink;

// The process-wide log: the installed sinks and the settings every logger
// follows. At start the standard-error sink is the only one.
class Log {
public:
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static std::vector<std::shared_ptr<LogSink>> sinks();
    // The standard-error sink made at start (installed unless someone removed it).
    static std::shared_ptr<StandardErrorLogSink> standardErrorSink();

    // When on, "%{private}" arguments are written in full; off by default, so
    // they show as "<private>" in every sink.
    static bool isPrivateDataEnabled();
    static void setPrivateDataEnabled(bool enabled);

    // True when some installed sink wants messages of `level`.
    static bool acceptsLevel(LogLevel level);
    // Hands `record` to every sink that wants its level.
    static void write(const LogRecord& record);
};
