/*
 * Hands out one shared logger per subsystem and category pair, and turns a format with its
 * arguments into a timestamped record for the log's sinks.
 */
#include "foundation/Logger.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/LogFormat.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

Logger::Logger(std::string subsystem, std::string category)
    : _subsystem(std::move(subsystem)), _category(std::move(category)) {}

Logger& Logger::forSubsystemCategory(std::string_view subsystem, std::string_view category) {
    // Loggers are never destroyed: references to them are kept in statics and
    // used while the process exits.
    static auto* mutex = new std::mutex;
    static auto* loggers = new std::map<std::pair<std::string, std::string>, std::unique_ptr<Logger>>;
    std::lock_guard lock(*mutex);
    auto key = std::make_pair(std::string(subsystem), std::string(category));
    // operator[] inserts an empty pointer for a new pair, which is filled below. The map owns the
    // logger through that pointer, so later insertions do not move it.
    auto& logger = (*loggers)[key];
    if (!logger) {
        logger.reset(new Logger(key.first, key.second));
    }
    return *logger;
}

bool Logger::isEnabled(LogLevel level) const {
    return Log::acceptsLevel(level);
}

void Logger::write(LogLevel level, std::string_view format, std::span<const LogArgument> arguments) const {
    // The setting is read for each message, so a change affects later writes, not records already
    // formatted.
    auto privacy = Log::isPrivateDataEnabled() ? LogFormat::Privacy::Reveal : LogFormat::Privacy::Redact;
    Log::write(LogRecord{Clock::current().now(), level, _subsystem, _category,
                         LogFormat::format(format, arguments, privacy)});
}
