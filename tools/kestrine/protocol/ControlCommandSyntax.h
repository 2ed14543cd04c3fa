#pragma once

#include "kestrine/protocol/ControlParameter.h"

#include <string>
#include <vector>

// The syntax of one control command: its name, its positional parameters in
// order (optional ones last), its options, and what it does.
struct ControlCommandSyntax {
    std::string name;
    std::vector<ControlParameter> positionals;
    std::vector<ControlParameter> options;
    std::string summary;

    // "press home|lock|volume-up|volume-down [--duration SECONDS] [--clicks N]".
    std::string usage() const;
    // The option called `name`, or nullptr.
    const ControlParameter* optionNamed(const std::string& name) const;
};
