#include "harness/FuzzInput.h"

#include "harness/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>

FuzzInput::FuzzInput() {
    TestEnvironment::setUp();
}

FuzzInput::~FuzzInput() {
    TestEnvironment::tearDown();
}

void FuzzRequire(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken property: %s\n", what);
        std::abort();
    }
}
