#pragma once

#include "foundation/LogArgument.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The one formatter of the system's format strings, used by the log and by
// anything else that formats a message (descriptions, localized strings).
//
// Conversions: %@ (an object by its description, a Value by its description,
// a string as is, null as "(null)"), %s, %c, %d %i %u %o %x %X, %f %F %e %E
// %g %G %a %A, %p and %%. Flags (- + space 0 #), widths and precisions (also
// "*", taken from the arguments), and the length modifiers hh h l ll q L j z t
// (accepted; an integer argument prints with its own width and sign). A
// privacy mark may follow the percent sign: "%{public}@", "%{private}d".
// Widths and precisions of strings count characters, not bytes.
//
// Formatting never fails: a missing argument renders as "<missing>", an
// argument of the wrong kind as "<mismatch: %d given string>", and a
// conversion it does not know is copied as written. Extra arguments are
// ignored. Widths and precisions above kMaximumWidth are clamped, so a
// hostile format string cannot ask for unbounded output.
class LogFormat {
public:
    // What "%{private}" conversions show. Unmarked conversions are public.
    enum class Privacy {
        Reveal, // everything, as written (descriptions, localized strings)
        Redact, // private conversions as "<private>" (the log, unless private data is enabled)
    };

    static constexpr int kMaximumWidth = 4096;
    static constexpr std::string_view kMissingArgument = "<missing>";
    static constexpr std::string_view kRedacted = "<private>";

    static std::string format(std::string_view format, std::span<const LogArgument> arguments,
                              Privacy privacy = Privacy::Reveal);
    static std::string format(std::string_view format, std::initializer_list<LogArgument> arguments,
                              Privacy privacy = Privacy::Reveal) {
        return LogFormat::format(format, std::span<const LogArgument>(arguments.begin(), arguments.size()),
                                 privacy);
    }
};
