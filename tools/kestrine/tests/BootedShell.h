#pragma once

#include "ControlCommandQueue.h"

#include "kestrine/protocol/ControlReply.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// A test with the event server started and the stand-in application launched
// on the embedded phone, on the test's virtual clock, and a command queue
// with the program's table.
class BootedShell : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs one line to its end, relative paths taken from the test's home.
    ControlReply run(const std::string& line);
    ControlReply runWithFolder(const std::string& line, const std::optional<std::string>& folder);

    std::shared_ptr<ControlCommandQueue> queue;
};
