#pragma once

#include "kestrine/protocol/ControlCommandSyntax.h"

#include <string_view>
#include <vector>

// Every command of the control language, in the order help lists them. The
// program and kestrinectl read commands by this one list, so a line means the
// same in a script, on the socket and on kestrinectl's command line.
class ControlCommandCatalog {
public:
    static const std::vector<ControlCommandSyntax>& all();
    // The command called `name`, or nullptr.
    static const ControlCommandSyntax* find(std::string_view name);
};
