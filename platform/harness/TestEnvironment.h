#pragma once

#include "foundation/CaptureLogSink.h"
#include "foundation/Clock.h"

#include <memory>
#include <string>

// What every test gets: a fresh temporary home, a fresh virtual clock, captured
// logs and no singletons left over from the test before.
class TestEnvironment {
public:
    // The test's home directory (removed after the test).
    static const std::string& home();
    // The test's virtual clock.
    static VirtualClock& clock();
    // The log lines of the test so far.
    static CaptureLogSink& logs();
    // The source tree (for fixtures under resources/ or tests/).
    static std::string sourceDirectory();

    static void setUp();
    static void tearDown();
};
