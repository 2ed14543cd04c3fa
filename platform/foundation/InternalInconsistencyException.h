#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

// Raised for programming errors (misuse), never for run-time failures. Carries
// the method, source file and line of the failed assertion.
class InternalInconsistencyException : public std::logic_error {
public:
    InternalInconsistencyException(std::string reason, std::string method, std::string file, int line);

    const std::string& reason() const { return _reason; }
    const std::string& method() const { return _method; }
    // The source file's base name ("KSCommon.cpp").
    const std::string& file() const { return _file; }
    int line() const { return _line; }

private:
    std::string _reason;
    std::string _method;
    std::string _file;
    int _line;
};

// Raises InternalInconsistencyException with `reason` at `where`.
[[noreturn]] void RaiseInternalInconsistency(const std::string& reason,
                                             const std::source_location& where = std::source_location::current());
// The same with the method named explicitly (for assertions that name a function of the design).
[[noreturn]] void RaiseInternalInconsistencyIn(const std::string& reason, const std::string& method,
                                               const std::source_location& where = std::source_location::current());

// "Invalid parameter not satisfying: <condition>"
#define KS_PARAMETER_ASSERT(condition)                                                                      \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            ::RaiseInternalInconsistency("Invalid parameter not satisfying: " #condition);                  \
        }                                                                                                   \
    } while (0)

// "Invalid condition not satisfying: <condition>"
#define KS_CONDITION_ASSERT(condition)                                                                      \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            ::RaiseInternalInconsistency("Invalid condition not satisfying: " #condition);                  \
        }                                                                                                   \
    } while (0)

// An assertion with its own text (already formatted).
#define KS_ASSERT(condition, reason)                                                                        \
    do {                                                                                                    \
        if (!(condition)) {                                                                                 \
            ::RaiseInternalInconsistency(reason);                                                           \
        }                                                                                                   \
    } while (0)
