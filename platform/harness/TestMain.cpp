#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Wraps every test in a fresh environment.
class EnvironmentListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestEnvironment::setUp(); }
    void OnTestEnd(const testing::TestInfo&) override { TestEnvironment::tearDown(); }
};

} // namespace

// Fontconfig links the parts of its patterns by offsets rather than pointers,
// so the leak checker finds the patterns pango keeps cached for the life of
// the process unreferenced. Read only by the leak checker of a sanitized build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentListener);
    return RUN_ALL_TESTS();
}
