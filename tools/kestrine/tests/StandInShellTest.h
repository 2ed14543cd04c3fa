#pragma once

#include "StandInApplication.h"

#include "testsupport/KSShellTest.h"

#include <string>

// A test with the stand-in application booted in place of the shell on the
// test's virtual clock, driven through the program's own command table.
class StandInShellTest : public KSShellTest {
protected:
    StandInShellTest() { options.applicationClass = std::string(StandInApplication::kClassName); }

    void SetUp() override {
        StandInApplication::registerClass();
        KSShellTest::SetUp();
    }
};
