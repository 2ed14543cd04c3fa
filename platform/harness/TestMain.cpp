#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Wraps every test in a fresh environment.
class EnvironmentListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestEnvironment::setUp(); }
    void OnTestEnd(const testing::TestInfo&) override { TestEnvironment::tearDown(); }
};

} // namespace

int main(int argc, char** argv) {
    // CTest names the source tree; a program run by hand takes the one it was
    // built from, so that its fixtures, goldens and fonts are the same.
    ::setenv("KS_SOURCE_DIR", KS_BUILD_SOURCE_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentListener);
    return RUN_ALL_TESTS();
}
