#pragma once

#include "ControlCommandTable.h"

#include <memory>
#include <vector>

class ControlInvocation;

// "services admit": the process at the other end of the control connection
// becomes a client of the shell's message ports that may read and set the
// icon state, and do nothing else a system client may, for as long as its
// connection lasts. The process is admitted by the credentials it connected
// with (pid and start time), so another process given its pid later is not
// taken for it.
class ServicesCommands {
public:
    // The entitlement an admitted client holds.
    static constexpr std::string_view kIconStateEntitlement = "com.orvane.kestrine.iconState";

    static std::vector<ControlCommandTable::Entry> entries();

private:
    static void services(const std::shared_ptr<ControlInvocation>& invocation);
};
