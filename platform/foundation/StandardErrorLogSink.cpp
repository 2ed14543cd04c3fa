/*
 * Turns a log record into one line of text and writes it out. The line is built before the lock is
 * taken, so threads hold one another up only for the output itself. The cached calendar text
 * belongs to each thread and needs no lock.
 */
#include "foundation/StandardErrorLogSink.h"

#include <cmath>
#include <cstdio>
#include <ctime>

std::string StandardErrorLogSink::formatTime(Date time) {
    // Whole milliseconds, rounded down, so that a time never shows the next second.
    auto milliseconds = static_cast<long long>(std::floor(time.timeIntervalSince1970() * 1000.0));
    long long seconds = milliseconds / 1000;
    long long fraction = milliseconds % 1000;
    // Division rounds toward zero, so times before 1970 borrow a second: -1 ms gives 0 and -1,
    // which become -1 and 999, shown as 23:59:59.999.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    // Lines come many to a second: the calendar part is worked out once a second.
    thread_local long long cachedSeconds = 0;
    thread_local std::string cachedText;
    // Empty text marks a cache not yet filled; without that test, second 0 would match the initial
    // value and come out with no date.
    if (cachedText.empty() || cachedSeconds != seconds) {
        std::time_t whole = static_cast<std::time_t>(seconds);
        std::tm parts{};
        gmtime_r(&whole, &parts);
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.", parts.tm_year + 1900,
                      parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
        cachedSeconds = seconds;
        cachedText = text;
    }
    std::string text = cachedText;
    // Leading zeros are kept: 45 gives '0', '4', '5'.
    text += static_cast<char>('0' + fraction / 100);
    text += static_cast<char>('0' + fraction / 10 % 10);
    text += static_cast<char>('0' + fraction % 10);
    text += 'Z';
    return text;
}

std::string StandardErrorLogSink::formatLine(const LogRecord& record) {
    std::string line = formatTime(record.time);
    line += ' ';
    line += LogLevelName(record.level);
    line += ' ';
    line += record.subsystem;
    line += ':';
    line += record.category;
    line += ": ";
    line += record.message;
    return line;
}

void StandardErrorLogSink::write(const LogRecord& record) {
    std::string line = formatLine(record) + '\n';
    std::lock_guard lock(_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
