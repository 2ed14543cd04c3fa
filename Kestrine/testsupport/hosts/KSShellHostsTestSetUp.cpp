#include "core/KSShellHosts.h"

#include "harness/TestSetUpSteps.h"

namespace {

// Each test, booted or not, finds the shell's hosts registered with the floors
// below it, as the program has them from its start.
[[maybe_unused]] const bool kInstallsTheShellHosts = (TestAddSetUpStep(&KSInstallShellHosts), true);

} // namespace
