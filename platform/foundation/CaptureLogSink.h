#pragma once

#include "foundation/LogSink.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Keeps every message of every level, in order, for tests to read. The text is
// what the program prints: private arguments show as "<private>" unless
// private data logging is on.
class CaptureLogSink final : public LogSink {
public:
    bool acceptsLevel(LogLevel) const override { return true; }
    void write(const LogRecord& record) override;

    std::vector<LogRecord> records() const;
    // The message texts alone, in order.
    std::vector<std::string> messages() const;
    std::vector<LogRecord> recordsInCategory(std::string_view subsystem, std::string_view category) const;
    // Records whose message contains `fragment`.
    std::vector<LogRecord> recordsContaining(std::string_view fragment) const;
    // True when some message is exactly `message` (at `level`, in the second form).
    bool containsMessage(std::string_view message) const;
    bool containsMessage(LogLevel level, std::string_view message) const;

    void clear();

private:
    template <class Predicate> std::vector<LogRecord> recordsWhere(Predicate predicate) const;

    mutable std::mutex _mutex;
    std::vector<LogRecord> _records;
};
