#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

class WKUIFetchContentInBackgroundAction;

// A background fetch launch asked for from outside the shell: the workspace
// delivers `action` with the launch and calls execute once the launch
// request has been answered, so that the launch is tracked as a fetch task
// (trigger 12, no caller waiting) like the shell's own.
class KSBackgroundFetchExternalRequest final : public Object {
public:
    explicit KSBackgroundFetchExternalRequest(std::string bundleIdentifier);

    const std::string& bundleID() const { return _bundleID; }
    std::int32_t sequenceNumber() const { return _sequenceNumber; }
    const std::shared_ptr<WKUIFetchContentInBackgroundAction>& action() const { return _action; }

    // Nothing without a bundle identifier. Main thread.
    void execute();

private:
    const std::int32_t _sequenceNumber;
    const std::shared_ptr<WKUIFetchContentInBackgroundAction> _action;
    const std::string _bundleID;
};
