#pragma once

#include "foundation/LogSink.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps the program's latest log lines (as standard error shows them) for
// the control channel's "dump logs". Safe from any thread.
class RecentLogSink final : public LogSink {
public:
    static constexpr std::size_t kCapacity = 1000;

    // The one installed in the process log (Log::addSink), or nullptr.
    static std::shared_ptr<RecentLogSink> installed();

    bool acceptsLevel(LogLevel level) const override { return level >= LogLevel::Info; }
    void write(const LogRecord& record) override;

    // The last `count` lines, oldest first.
    std::vector<std::string> lastLines(std::size_t count) const;

private:
    mutable std::mutex _mutex;
    std::deque<std::string> _lines;
};
