#pragma once

#include "foundation/LogArgument.h"
#include "foundation/LogSink.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// A log handle for one subsystem and category ("com.orvane.kestrine", "Icon").
// Each is made once, on first use, and kept for the life of the process, so a
// reference to one stays valid; accessors keep it in a function-local static:
//
//   Logger& KSLogIcon() {
//       static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Icon");
//       return logger;
//   }
//   KSLogIcon().info("Prox state changed: %@", state ? "TRUE" : "FALSE");
//
// Messages use the format language of LogFormat. Nothing is formatted when no
// installed sink wants the level. Safe from any thread.
class Logger {
public:
    static Logger& forSubsystemCategory(std::string_view subsystem, std::string_view category);

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    const std::string& subsystem() const { return _subsystem; }
    const std::string& category() const { return _category; }

    template <class... Arguments> void debug(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::Debug, format, arguments...);
    }
    template <class... Arguments> void info(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::Info, format, arguments...);
    }
    // At the default level.
    template <class... Arguments> void log(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::Default, format, arguments...);
    }
    template <class... Arguments> void error(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::Error, format, arguments...);
    }
    template <class... Arguments> void fault(std::string_view format, const Arguments&... arguments) const {
        log(LogLevel::Fault, format, arguments...);
    }

    template <class... Arguments>
    void log(LogLevel level, std::string_view format, const Arguments&... arguments) const {
        if (!isEnabled(level)) {
            return;
        }
        const std::array<LogArgument, sizeof...(Arguments)> list{arguments...};
        write(level, format, list);
    }

    // True when some installed sink wants messages of `level`.
    bool isEnabled(LogLevel level) const;
    // Formats and hands the message to the sinks (callers normally use the
    // level methods above).
    void write(LogLevel level, std::string_view format, std::span<const LogArgument> arguments) const;

private:
    Logger(std::string subsystem, std::string category);

    std::string _subsystem;
    std::string _category;
};
