#pragma once

#include "foundation/Object.h"

#include <string>

// The device's thermal state and the shell's reactions to it.
class KSThermalController final : public Object {
public:
    // Records a thermal event by name in the thermal log.
    static void logThermalEvent(const std::string& event);
};
