#include "harness/TestSetUpSteps.h"
#include "kestrinefoundation/KSFUserAuthenticationControllerTestApi.h"
#include "simulator/SimulatedDevice.h"

namespace {

// Each test starts on the simulated device: its implementations of the
// platform's services are installed once the test's fresh environment is.
[[maybe_unused]] const bool kInstallsTheSimulatedDevice =
    (TestAddSetUpStep(&SimulatedDevice::installAsPlatformBackend), true);

// Passcodes typed in tests are digested at a test's cost, not the program's.
[[maybe_unused]] const bool kLowersThePasscodeDigestCost =
    (TestAddSetUpStep(&KSFUserAuthenticationControllerTestApi::lowerDigestCostForTests), true);

} // namespace
