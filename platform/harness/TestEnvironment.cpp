#include "harness/TestEnvironment.h"
#include "harness/TestSetUpSteps.h"

#include "foundation/FileManager.h"
#include "foundation/FileProtection.h"
#include "foundation/LogCapture.h"
#include "foundation/SingletonRegistry.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

std::string& homeStorage() {
    static std::string home;
    return home;
}

std::shared_ptr<VirtualClock>& clockStorage() {
    static std::shared_ptr<VirtualClock> clock;
    return clock;
}

std::vector<void (*)()>& setUpSteps() {
    static std::vector<void (*)()> steps;
    return steps;
}

std::vector<void (*)()>& tearDownSteps() {
    static std::vector<void (*)()> steps;
    return steps;
}

} // namespace

// Fontconfig links the parts of its patterns by offsets rather than pointers,
// so the leak checker finds the patterns pango keeps cached for the life of
// the process unreferenced. Read only by the leak checker of a sanitized
// build, in every test program and fuzz target.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

const std::string& TestEnvironment::home() {
    return homeStorage();
}

VirtualClock& TestEnvironment::clock() {
    return *clockStorage();
}

CaptureLogSink& TestEnvironment::logs() {
    return *LogCapture::current();
}

std::string TestEnvironment::sourceDirectory() {
    const char* source = std::getenv("KS_SOURCE_DIR");
    return source ? source : ".";
}

void TestEnvironment::setUp() {
    std::string pattern = FileManager::join(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp",
                                            "kestrine-test-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary home");
    }
    homeStorage() = pattern;
    FileManager::setHomeDirectory(pattern);
    clockStorage() = std::make_shared<VirtualClock>();
    Clock::setCurrent(clockStorage());
    SingletonRegistry::resetAll();
    FileProtection::noteUnlockedSinceBoot(true);
    LogCapture::begin();
    for (void (*step)() : setUpSteps()) {
        step();
    }
}

void TestAddSetUpStep(void (*step)()) {
    setUpSteps().push_back(step);
}

void TestAddTearDownStep(void (*step)()) {
    tearDownSteps().push_back(step);
}

void TestEnvironment::tearDown() {
    for (auto step = tearDownSteps().rbegin(); step != tearDownSteps().rend(); ++step) {
        (*step)();
    }
    LogCapture::end();
    SingletonRegistry::resetAll();
    FileManager::removeItem(homeStorage());
    Clock::setCurrent(Clock::real());
    clockStorage().reset();
}
