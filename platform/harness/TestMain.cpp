#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Wraps every test in a fresh environment.
class EnvironmentListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { TestEnvironment::setUp(); }
    void OnTestEnd(const testing::TestInfo&) override { TestEnvironment::tearDown(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentListener);
    return RUN_ALL_TESTS();
}
