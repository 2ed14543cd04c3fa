#include "base/KSShellServices.h"
#include "core/KSShellHosts.h"

#include "harness/TestSetUpSteps.h"

namespace {

// Each test, booted or not, finds the shell's hosts registered with the floors
// below it, as the program has them from its start.
[[maybe_unused]] const bool kInstallsTheShellHosts = (TestAddSetUpStep(&KSInstallShellHosts), true);

// What a test made of the shell's services goes at its end, the last made
// first, as a shell's services go with it, and before the platform's
// singletons they stand on. A test that booted a shell has dropped its own.
void dropTheServicesMade() {
    KSShellServices::current().dropServices();
}

[[maybe_unused]] const bool kDropsTheServicesMade = (TestAddTearDownStep(&dropTheServicesMade), true);

// A service made after that, while the platform's singletons were forgotten,
// goes before the next test begins: each test starts without any.
[[maybe_unused]] const bool kStartsWithoutServices = (TestAddSetUpStep(&dropTheServicesMade), true);

} // namespace
