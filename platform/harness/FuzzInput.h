#pragma once

// The environment of one fuzz input, as every test gets it (TestEnvironment):
// a fresh temporary home, a fresh virtual clock, captured logs and no
// singletons left by the input before, so that what an input does depends on
// its bytes alone, never on the machine or on the inputs run before it. Logs
// go to the capture alone: formatted as in the program, never printed.
//
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
//       const FuzzInput input;
//       ...
//   }
class FuzzInput {
public:
    FuzzInput();
    ~FuzzInput();
    FuzzInput(const FuzzInput&) = delete;
    FuzzInput& operator=(const FuzzInput&) = delete;
};

// Stops the target with `what` on standard error when a property the input
// must keep does not hold: the fuzzer keeps the input as a crash, as it does
// for a crash or a sanitizer report.
void FuzzRequire(bool condition, const char* what);
