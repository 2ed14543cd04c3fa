/*
 * Moves the virtual clock forward by scheduling the reply that many seconds ahead, without setting
 * the clock itself.
 */
#include "commands/TimeCommands.h"

#include "ControlInvocation.h"

#include "foundation/Clock.h"
#include "foundation/LogFormat.h"

std::vector<ControlCommandTable::Entry> TimeCommands::entries() {
    return {{"advance", &advance}};
}

void TimeCommands::advance(const std::shared_ptr<ControlInvocation>& invocation) {
    if (!Clock::current().isVirtual()) {
        invocation->fail("advance needs the virtual clock: start kestrine with --virtual-time");
        return;
    }
    // The queue's driver moves the clock while the command waits.
    invocation->after(invocation->arguments().number("SECONDS", 0), [invocation] {
        // The time is read when the callback runs, so the reply gives the clock after the advance.
        invocation->succeed(LogFormat::format("clock at %.3f s", {Clock::current().mediaTime()}));
    });
}
