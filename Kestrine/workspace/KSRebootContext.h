#pragma once

#include "foundation/Object.h"

#include <string>

// Why the device reboots and whether it comes back dark (screen kept off).
// Copyable by value.
class KSRebootContext final : public Object {
public:
    explicit KSRebootContext(std::string reason) : _reason(std::move(reason)) {}

    const std::string& reason() const { return _reason; }
    bool isDark() const { return _dark; }
    void setDark(bool dark) { _dark = dark; }

    // "<KSRebootContext:0x... - reason:'...'; dark:NO>"
    std::string description() const override;

private:
    std::string _reason;
    bool _dark = false;
};
