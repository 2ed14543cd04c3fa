/*
 * Maps log levels to display names, with "Unknown" for a value outside the enumeration, and
 * defines the sink base's destructor.
 */
#include "foundation/LogSink.h"

LogSink::~LogSink() = default;

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "Debug";
    case LogLevel::Info:
        return "Info";
    case LogLevel::Default:
        return "Default";
    case LogLevel::Error:
        return "Error";
    case LogLevel::Fault:
        return "Fault";
    }
    return "Unknown";
}
