#include "commands/DeviceCommands.h"

#include "ControlInvocation.h"

#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSOrientationService.h"
#include "rearward/RWSProximitySensor.h"

#include <string_view>
#include <utility>

namespace {

// The names the control language gives the orientations.
constexpr std::pair<std::string_view, RWSDeviceOrientation> kOrientations[] = {
    {"portrait", RWSDeviceOrientation::Portrait},
    {"portrait-upside-down", RWSDeviceOrientation::PortraitUpsideDown},
    {"landscape-left", RWSDeviceOrientation::LandscapeLeft},
    {"landscape-right", RWSDeviceOrientation::LandscapeRight},
    {"face-up", RWSDeviceOrientation::FaceUp},
    {"face-down", RWSDeviceOrientation::FaceDown},
};

} // namespace

std::vector<ControlCommandTable::Entry> DeviceCommands::entries() {
    return {{"rotate", &rotate}, {"proximity", &proximity}};
}

void DeviceCommands::rotate(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string name = invocation->arguments().text("ORIENTATION");
    for (const auto& [orientationName, orientation] : kOrientations) {
        if (orientationName == name) {
            RWSOrientationService::sharedInstance()->setDeviceOrientation(static_cast<int>(orientation));
            invocation->succeed("device " + RWSDeviceOrientationName(orientation));
            return;
        }
    }
    invocation->fail("no orientation is called " + name);
}

void DeviceCommands::proximity(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::string state = invocation->arguments().text("STATE");
    RWSProximitySensor::sharedInstance()->setObjectWithinProximity(state == "near");
    invocation->succeed("proximity " + state);
}
