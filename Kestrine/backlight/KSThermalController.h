#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// The device's thermal state and the shell's reactions to it.
class KSThermalController final : public Object {
public:
    // A registry singleton; main thread only.
    static std::shared_ptr<KSThermalController> sharedInstance();

    // How far the device is from its working temperature: 0 normal, above 0
    // too hot (higher is hotter), below 0 too cold.
    std::int64_t level() const { return _level; }
    void setLevel(std::int64_t level) { _level = level; }
    // Whether the device reports that sunlight is what warms it.
    bool isInSunlight() const { return _inSunlight; }
    void setInSunlight(bool inSunlight) { _inSunlight = inSunlight; }

    // Records a thermal event by name in the thermal log.
    static void logThermalEvent(const std::string& event);

private:
    std::int64_t _level = 0;
    bool _inSunlight = false;
};
