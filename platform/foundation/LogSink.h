#pragma once

#include "foundation/Date.h"

#include <string>
#include <string_view>

// Levels in rising severity. Debug is for development detail, info for what is
// worth keeping while a problem is chased, default for what always matters,
// error for failures, fault for faults of the system itself.
enum class LogLevel { Debug = 0, Info = 1, Default = 2, Error = 3, Fault = 4 };

// "Debug", "Info", "Default", "Error", "Fault".
std::string_view LogLevelName(LogLevel level);

// One message as it leaves a logger: already formatted, private arguments
// already redacted unless private data logging is on.
struct LogRecord {
    Date time;
    LogLevel level = LogLevel::Default;
    std::string subsystem;
    std::string category;
    std::string message;

    bool operator==(const LogRecord&) const = default;
};

// Where log messages go. Installed in the process-wide registry (Log); called
// from any thread, so implementations lock what they keep.
class LogSink {
public:
    virtual ~LogSink();
    // True when the sink wants messages of `level` (loggers skip formatting
    // when no sink does).
    virtual bool acceptsLevel(LogLevel level) const = 0;
    virtual void write(const LogRecord& record) = 0;
};
