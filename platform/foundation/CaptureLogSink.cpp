/*
 * Appends a copy of each log record to one list and answers queries by scanning it. One mutex
 * guards the list, since logging and reading may come from different threads. Queries return
 * copies, so a result stays valid and unchanged through later writes or a clear.
 */
#include "foundation/CaptureLogSink.h"

#include <algorithm>

void CaptureLogSink::write(const LogRecord& record) {
    std::lock_guard lock(_mutex);
    _records.push_back(record);
}

// The predicate runs while the mutex is held, so it must not call back into this sink: the mutex
// is not recursive and the thread would block on itself. For the same reason the callers below
// take no lock of their own.
template <class Predicate> std::vector<LogRecord> CaptureLogSink::recordsWhere(Predicate predicate) const {
    std::lock_guard lock(_mutex);
    std::vector<LogRecord> matching;
    std::copy_if(_records.begin(), _records.end(), std::back_inserter(matching), predicate);
    return matching;
}

std::vector<LogRecord> CaptureLogSink::records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

std::vector<std::string> CaptureLogSink::messages() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    texts.reserve(_records.size());
    for (const auto& record : _records) {
        texts.push_back(record.message);
    }
    return texts;
}

std::vector<LogRecord> CaptureLogSink::recordsInCategory(std::string_view subsystem,
                                                         std::string_view category) const {
    return recordsWhere([&](const LogRecord& record) {
        return record.subsystem == subsystem && record.category == category;
    });
}

std::vector<LogRecord> CaptureLogSink::recordsContaining(std::string_view fragment) const {
    return recordsWhere(
        [&](const LogRecord& record) { return record.message.find(fragment) != std::string::npos; });
}

bool CaptureLogSink::containsMessage(std::string_view message) const {
    return !recordsWhere([&](const LogRecord& record) { return record.message == message; }).empty();
}

bool CaptureLogSink::containsMessage(LogLevel level, std::string_view message) const {
    return !recordsWhere([&](const LogRecord& record) {
                return record.level == level && record.message == message;
            }).empty();
}

void CaptureLogSink::clear() {
    std::lock_guard lock(_mutex);
    _records.clear();
}
