#pragma once

#include "foundation/LogSink.h"

#include <atomic>
#include <mutex>
#include <string>

// The program's log: one line per message on standard error,
//
//   2027-01-01 00:00:00.000Z Info com.orvane.kestrine:Icon: Prox state changed: TRUE
//
// with the wall-clock time in UTC to the millisecond. Debug messages are left
// out unless the minimum level is lowered to Debug.
class StandardErrorLogSink final : public LogSink {
public:
    LogLevel minimumLevel() const { return _minimumLevel.load(); }
    void setMinimumLevel(LogLevel level) { _minimumLevel.store(level); }

    bool acceptsLevel(LogLevel level) const override { return level >= minimumLevel(); }
    void write(const LogRecord& record) override;

    // The line written for `record`, without the line break.
    static std::string formatLine(const LogRecord& record);
    // "2027-01-01 00:00:00.000Z".
    static std::string formatTime(Date time);

private:
    std::atomic<LogLevel> _minimumLevel{LogLevel::Info};
    // Keeps lines from two threads from interleaving.
    std::mutex _mutex;
};
