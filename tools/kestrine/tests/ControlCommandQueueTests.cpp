/*
 * Runs command lines through a queue over small handler tables made for each test, and compares
 * the replies. runLines submits the whole batch before it lets the queue run, so the replies also
 * show how one command follows another on the virtual clock.
 */
#include "ControlCommandQueue.h"

#include "harness/TestEnvironment.h"

#include "dispatch/DispatchQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs `lines` through a queue of `table` on the virtual clock; answers the replies in order.
std::vector<std::string> runLines(ControlCommandTable table, const std::vector<std::string>& lines) {
    auto queue = std::make_shared<ControlCommandQueue>(std::move(table));
    std::vector<std::string> replies;
    for (const std::string& line : lines) {
        queue->submit({ControlLine::split(line), std::nullopt,
                       [&replies](const ControlReply& reply) { replies.push_back(reply.wireText()); }});
    }
    queue->runPendingOnVirtualClock();
    return replies;
}

} // namespace

TEST(ControlCommandQueueTests, TheClockMovesToTheCommandsStepsAndNoFurther) {
    bool laterTimerRan = false;
    DispatchQueue::main()->after(5, [&] { laterTimerRan = true; });
    // Each command takes 1 + 0.5 = 1.5 s whatever its argument says, as the handler does not read
    // the 9. Two in turn end at 3 s, short of the timer at 5 s.
    ControlCommandTable table({{"advance", [](const std::shared_ptr<ControlInvocation>& invocation) {
                                    invocation->after(1, [invocation] {
                                        invocation->after(0.5,
                                                          [invocation] { invocation->succeed("stepped"); });
                                    });
                                }}});
    EXPECT_EQ(runLines(table, {"advance 9", "advance 9"}),
              (std::vector<std::string>{"ok stepped\n", "ok stepped\n"}));
    EXPECT_DOUBLE_EQ(TestEnvironment::clock().mediaTime(), 3);
    EXPECT_FALSE(laterTimerRan);
}

TEST(ControlCommandQueueTests, ACommandThatWaitsForNothingFails) {
    // The handler returns without answering or scheduling a step, so the queue has to fail the
    // command itself. `remove` is simply absent from this table.
    ControlCommandTable table({{"crash", [](const std::shared_ptr<ControlInvocation>&) {}}});
    EXPECT_EQ(runLines(table, {"crash com.example.mail", "remove com.example.mail"}),
              (std::vector<std::string>{"error the command waits for a report that does not come\n",
                                        "error the command remove is not available in this program\n"}));
}
