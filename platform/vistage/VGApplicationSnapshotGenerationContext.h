#pragma once

#include "vistage/VGApplicationLaunchCompatibilityInfo.h"
#include "vistage/VGLaunchStateRequest.h"

#include <memory>

// Asks a query to generate a launch image for the launch when it finds no
// generated one that fits; a picture that takes longer than `timeout`
// seconds on the clock is dropped.
class VGApplicationSnapshotGenerationContext final {
public:
    VGApplicationSnapshotGenerationContext(
        std::shared_ptr<const VGApplicationLaunchCompatibilityInfo> compatibilityInfo,
        std::shared_ptr<const VGLaunchStateRequest> launchRequest, double timeout)
        : _compatibilityInfo(std::move(compatibilityInfo)), _launchRequest(std::move(launchRequest)),
          _timeout(timeout) {}

    const std::shared_ptr<const VGApplicationLaunchCompatibilityInfo>& compatibilityInfo() const {
        return _compatibilityInfo;
    }
    const std::shared_ptr<const VGLaunchStateRequest>& launchRequest() const { return _launchRequest; }
    double timeout() const { return _timeout; }

private:
    const std::shared_ptr<const VGApplicationLaunchCompatibilityInfo> _compatibilityInfo;
    const std::shared_ptr<const VGLaunchStateRequest> _launchRequest;
    const double _timeout;
};
