#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

// What a parameter of a control command takes.
enum class ControlValueKind {
    Word,       // any word
    Choice,     // one of a fixed list of words
    Number,     // a finite decimal number within a range
    Integer,    // a whole number within a range
    Path,       // a file: a relative one is taken from the folder of the script (or the client)
    NameOrPath, // a name without "/" as it is, else a path as above
    Flag,       // an option without a value
};

// One parameter of a control command: a positional one ("BUTTON") or an
// option ("--duration SECONDS").
struct ControlParameter {
    // "BUTTON" for a positional parameter, "--duration" for an option.
    std::string name;
    ControlValueKind kind = ControlValueKind::Word;
    // How usage lines name an option's value ("SECONDS"); empty for positionals and flags.
    std::string valueName;
    std::vector<std::string> choices;
    double minimum = -std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::max();
    // A positional parameter that may be left out (only at the end).
    bool isOptional = false;

    static ControlParameter word(std::string name);
    static ControlParameter choice(std::string name, std::vector<std::string> choices);
    static ControlParameter number(std::string name, double minimum, double maximum);
    static ControlParameter integer(std::string name, double minimum, double maximum);
    static ControlParameter path(std::string name);
    static ControlParameter nameOrPath(std::string name);
    static ControlParameter flag(std::string name);
    // The same parameter as an option with a value called `valueName`.
    ControlParameter withValueName(std::string valueName) const;
    // The same positional parameter, optional.
    ControlParameter optional() const;

    bool isOption() const { return name.starts_with("--"); }
    // How a usage line shows it: "BUTTON", "home|lock", "[--duration SECONDS]", "[COUNT]".
    std::string usage() const;
    // What the value must be, for error messages: "a number from 0 to 60".
    std::string expectation() const;
    // Whether `value` is acceptable (a path or name is checked by the parser).
    bool accepts(const std::string& value) const;

    // A decimal number as the language writes it ("2.5", "-10"): no exponent, no sign "+", finite.
    static std::optional<double> decimal(const std::string& text);
};
