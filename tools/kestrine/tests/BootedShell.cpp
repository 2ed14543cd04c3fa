#include "BootedShell.h"

#include "StandInApplication.h"

#include "rearward/RWSServer.h"

#include "welkin/WKSystemAppMain.h"

#include "harness/TestEnvironment.h"

#include "dispatch/RunLoop.h"

void BootedShell::SetUp() {
    StandInApplication::registerClass();
    RWSServer::start();
    char program[] = "kestrine";
    char* argv[] = {program, nullptr};
    RunLoop::main().stop();
    const std::string className(StandInApplication::kClassName);
    ASSERT_EQ(WKSystemAppMain(1, argv, className, className), 0);
    queue = std::make_shared<ControlCommandQueue>(ControlCommandTable::standard());
}

ControlReply BootedShell::run(const std::string& line) {
    return runWithFolder(line, TestEnvironment::home());
}

ControlReply BootedShell::runWithFolder(const std::string& line, const std::optional<std::string>& folder) {
    std::optional<ControlReply> reply;
    queue->submit(
        {ControlLine::split(line), folder, [&reply](const ControlReply& answer) { reply = answer; }});
    queue->runPendingOnVirtualClock();
    return reply.value_or(ControlReply::failure("no reply"));
}
