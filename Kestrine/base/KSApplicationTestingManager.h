#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// The state of the performance test the shell runs now: its name, set by
// whoever starts the test before the shell acts it out, and the scroll
// test's active sub-test. A registry singleton; main thread only.
class KSApplicationTestingManager final : public Object {
public:
    static std::shared_ptr<KSApplicationTestingManager> create();

    // None while no performance test runs.
    const std::optional<std::string>& currentTestName() const { return _currentTestName; }
    void setCurrentTestName(std::optional<std::string> name) { _currentTestName = std::move(name); }

    const std::optional<std::string>& scrollTestActiveSubtest() const { return _scrollTestActiveSubtest; }
    void setScrollTestActiveSubtest(std::optional<std::string> subtest) { _scrollTestActiveSubtest = std::move(subtest); }

    // Whether the running performance test is `name`.
    static bool isCurrentTest(const std::string& name);

private:
    std::optional<std::string> _currentTestName;
    std::optional<std::string> _scrollTestActiveSubtest;
};
