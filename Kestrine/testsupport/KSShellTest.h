#pragma once

#include "testsupport/KSTestShell.h"

#include <gtest/gtest.h>

#include <memory>

// A test on a booted shell: SetUp boots `shell` with `options`, which a
// fixture sets in its constructor; a fixture with more to do before the boot
// does it in its own SetUp, then calls this one.
class KSShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(options));
        application = shell.application();
    }

    KSTestShell::Options options;
    KSTestShell shell;
    // The shell's application object (none for another application class).
    std::shared_ptr<Kestrine> application;
};
