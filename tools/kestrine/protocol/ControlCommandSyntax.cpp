#include "kestrine/protocol/ControlCommandSyntax.h"

std::string ControlCommandSyntax::usage() const {
    std::string text = name;
    for (const ControlParameter& parameter : positionals) {
        text += " " + parameter.usage();
    }
    for (const ControlParameter& parameter : options) {
        text += " " + parameter.usage();
    }
    return text;
}

const ControlParameter* ControlCommandSyntax::optionNamed(const std::string& optionName) const {
    for (const ControlParameter& parameter : options) {
        if (parameter.name == optionName) {
            return &parameter;
        }
    }
    return nullptr;
}
