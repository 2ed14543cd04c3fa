#include "harness/TestSetUpSteps.h"
#include "simulator/SimulatedDevice.h"

namespace {

// Each test starts on the simulated device: its implementations of the
// platform's services are installed once the test's fresh environment is.
[[maybe_unused]] const bool kInstallsTheSimulatedDevice =
    (TestAddSetUpStep(&SimulatedDevice::installAsPlatformBackend), true);

} // namespace
