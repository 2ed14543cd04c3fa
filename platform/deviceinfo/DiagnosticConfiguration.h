#pragma once

#include "foundation/Object.h"

#include <memory>

// The device's diagnostic settings: whether it gathers the internal
// debugging information engineers read (off until switched on). A registry
// singleton; main thread only.
class DiagnosticConfiguration final : public Object {
public:
    static std::shared_ptr<DiagnosticConfiguration> sharedInstance();

    bool isInternalDebuggingEnabled() const { return _internalDebuggingEnabled; }
    void setInternalDebuggingEnabled(bool enabled) { _internalDebuggingEnabled = enabled; }

private:
    bool _internalDebuggingEnabled = false;
};
