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
    if (!client) {
        invocation->fail("only a process connected to the control socket can be admitted");
        return;
    }
    const pid_t pid = client->processID();
    SWProcessTable::Process process;
    process.processName = "control client";
    process.entitlements = Value{{std::string(kIconStateEntitlement), Value(true)}};
    const std::uint32_t version = SWProcessTable::sharedInstance()->addProcessWithPID(pid, std::move(process));
    if (version == 0) {
        invocation->fail("the control client has no process id");
        return;
    }
    // The admission ends with the connection; a later process with the same
    // id holds nothing.
    client->whenGone([pid, version] {
        const auto table = SWProcessTable::sharedInstanceIfExists();
        if (table && table->versionForPID(pid) == version) {
            table->removeProcessWithPID(pid);
        }
    });
    invocation->succeed("admitted process " + std::to_string(pid) + " as a services client");
}
