#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// The device's service for the keyboards of other devices that type into
// this one. It is told which application the user chose to bring to the
// front (as the system's application switcher does), so that a remote
// keyboard can follow it: it keeps the last choice and logs it. Main thread
// only.
class TKRemoteKeyboardService final : public Object {
public:
    static std::shared_ptr<TKRemoteKeyboardService> sharedInstance();

    // An empty bundle identifier is refused with a log line.
    void userSelectedApplication(const std::string& bundleIdentifier);
    // Empty until the first choice.
    const std::string& lastSelectedApplication() const { return _lastSelectedApplication; }

private:
    std::string _lastSelectedApplication;
};
