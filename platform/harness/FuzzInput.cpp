/*
 * Brackets one fuzz input with the test environment's set-up and tear-down, and turns a broken
 * property into an abort.
 */
#include "harness/FuzzInput.h"

#include "harness/TestEnvironment.h"

#include "foundation/Log.h"
#include "foundation/StandardErrorLogSink.h"

#include <cstdio>
#include <cstdlib>

FuzzInput::FuzzInput() {
    // The static's initializer runs once per process, so later inputs skip the removal.
    static const bool quiet = [] {
        Log::removeSink(Log::standardErrorSink());
        return true;
    }();
    (void)quiet;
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
