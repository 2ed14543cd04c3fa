/*
 * Enters the process behind a control connection in the shell's process table with one
 * entitlement, and ties the removal of that entry to the end of the connection.
 */
#include "commands/ServicesCommands.h"

#include "ControlClient.h"
#include "ControlInvocation.h"

#include "sillwork/SWProcessTable.h"

#include <string>

std::vector<ControlCommandTable::Entry> ServicesCommands::entries() {
    return {{"services", &services}};
}

void ServicesCommands::services(const std::shared_ptr<ControlInvocation>& invocation) {
    const std::shared_ptr<ControlClient>& client = invocation->client();
    // A command that no connected client sent has no peer process, and so no credentials to admit.
    if (!client) {
        invocation->fail("only a process connected to the control socket can be admitted");
        return;
    }
    SWProcessTable::Process process;
    process.processName = "control client";
    process.entitlements = Value{{std::string(kIconStateEntitlement), Value(true)}};
    const pid_t admitted = SWProcessTable::sharedInstance()->admitPeer(client->credentials(), std::move(process));
    // The admission ends with the connection.
    client->whenGone([admitted] {
        // The table may be gone by the time the connection ends, so this asks only for an existing
        // one.
        if (const auto table = SWProcessTable::sharedInstanceIfExists()) {
            table->removeProcessWithPID(admitted);
        }
    });
    invocation->succeed("admitted process " + std::to_string(client->processID()) + " as a services client");
}
