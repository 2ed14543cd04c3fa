#pragma once

#include "foundation/Object.h"

#include <functional>
#include <map>
#include <string>

// What a tap on one of the car launcher's built-in icons (now playing, the
// car maker's own) does, by the icon's identifier. Main thread only.
class KSCorvidFakeIconOperationController final : public Object {
public:
    using Operation = std::function<void()>;

    // Replaces an earlier operation for the identifier.
    void addLaunchOperationWithDisplayID(Operation operation, const std::string& displayID);
    // Runs the identifier's operation; false when there is none.
    bool performOperationForFakeIconWithDisplayID(const std::string& displayID) const;

private:
    std::map<std::string, Operation> _launchOperationForDisplayIDMap;
};
