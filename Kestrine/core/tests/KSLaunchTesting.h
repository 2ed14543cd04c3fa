#pragma once

#include "core/Kestrine.h"

#include "dispatch/RunLoop.h"
#include "welkin/WKSystemAppMain.h"

#include <gtest/gtest.h>

#include <memory>

// Launches the shell as the program does, up to the end of its first run-loop turn.
inline std::shared_ptr<Kestrine> launchKestrine() {
    Kestrine::registerApplicationClass();
    RunLoop::main().stop();
    char program[] = "kestrine";
    char* arguments[] = {program, nullptr};
    EXPECT_EQ(WKSystemAppMain(1, arguments, "Kestrine", "Kestrine"), 0);
    return KSApp();
}
