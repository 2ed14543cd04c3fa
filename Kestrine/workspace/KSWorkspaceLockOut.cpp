#include "workspace/KSWorkspaceLockOut.h"

#include "applications/KSApplication.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kLockOutApplications = {
    "com.orvane.calculator",
    "com.orvane.clock",
    "com.orvane.camera",
    "com.orvane.magnifier",
};

} // namespace

bool KSWorkspaceIsApplicationAllowedDuringLockOut(const KSApplication& application) {
    return std::ranges::find(kLockOutApplications, application.bundleIdentifier()) != kLockOutApplications.end();
}
