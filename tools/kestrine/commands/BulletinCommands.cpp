#include "commands/BulletinCommands.h"

#include "ControlInvocation.h"

std::vector<ControlCommandTable::Entry> BulletinCommands::entries() {
    return {{"post", &post}};
}

void BulletinCommands::post(const std::shared_ptr<ControlInvocation>& invocation) {
    invocation->fail("bulletin server not available");
}
