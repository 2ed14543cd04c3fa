#pragma once

#include "kestrine/protocol/ControlCommandSyntax.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ControlArgumentsParse;

// A control command read from its words by its syntax in the catalog: each
// parameter checked against what it takes, relative paths made absolute.
class ControlArguments {
public:
    // Reads `words` (the command's name first). Relative paths are taken from
    // `folder`; without one they are refused.
    static ControlArgumentsParse parse(const std::vector<std::string>& words,
                                       const std::optional<std::string>& folder);

    const ControlCommandSyntax& syntax() const { return *_syntax; }
    // The command's words with every path absolute: what a client sends on.
    const std::vector<std::string>& words() const { return _words; }

    // Whether the parameter ("COUNT", "--duration") was given.
    bool has(std::string_view name) const;
    // The parameter's value; empty when it was not given.
    std::string text(std::string_view name) const;
    double number(std::string_view name, double fallback) const;
    long integer(std::string_view name, long fallback) const;

private:
    ControlArguments(const ControlCommandSyntax& syntax, std::vector<std::string> words,
                     std::map<std::string, std::string, std::less<>> values);

    const ControlCommandSyntax* _syntax;
    std::vector<std::string> _words;
    std::map<std::string, std::string, std::less<>> _values;
};

struct ControlArgumentsParse {
    std::optional<ControlArguments> arguments;
    // Why the words are not a command, with the command's usage where it is known.
    std::string error;
};
