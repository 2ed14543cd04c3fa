#include "RecentLogSink.h"

#include "foundation/Log.h"
#include "foundation/StandardErrorLogSink.h"

#include <algorithm>

std::shared_ptr<RecentLogSink> RecentLogSink::installed() {
    for (const std::shared_ptr<LogSink>& sink : Log::sinks()) {
        if (auto recent = std::dynamic_pointer_cast<RecentLogSink>(sink)) {
            return recent;
        }
    }
    return nullptr;
}

void RecentLogSink::write(const LogRecord& record) {
    std::string line = StandardErrorLogSink::formatLine(record);
    std::lock_guard lock(_mutex);
    _lines.push_back(std::move(line));
    if (_lines.size() > kCapacity) {
        _lines.pop_front();
    }
}

std::vector<std::string> RecentLogSink::lastLines(std::size_t count) const {
    std::lock_guard lock(_mutex);
    const std::size_t taken = std::min(count, _lines.size());
    return {_lines.end() - static_cast<std::ptrdiff_t>(taken), _lines.end()};
}
